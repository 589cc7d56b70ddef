// Reader of the crop table "cultivos.txt"; see croptable.h. Every message
// is Latin-1 and quotes the field as the file wrote it, so that it reads the
// same in any locale.
#include "viewer/crop/croptable.h"

#include <algorithm>
#include <cstdio>

#include "common/encoding.h"
#include "common/numbers.h"
#include "common/texttools.h"
#include "platform/files.h"

namespace atacor {

const char* const kCropTableCaption = "TABLA DE CULTIVOS";

namespace {

constexpr int kMonthStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::size_t kCropFields = 12;
constexpr std::size_t kMethodFields = 3;
constexpr std::size_t kQuotedLength = 24;   // bytes of a field quoted in a message
constexpr std::size_t kProblemsShown = 6;   // lines named in the user's message

// A field for a message: cut to a few bytes, control bytes shown as '?'.
std::string Quoted(std::string_view field) {
  std::string text(field.substr(0, kQuotedLength));
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) c = '?';
  }
  if (field.size() > kQuotedLength) text += "...";
  return "\xAB" + text + "\xBB";
}

std::string Trimmed(std::string_view text) {
  std::string s(text);
  Trim(s);
  return s;
}

std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = line.find(';', at);
    fields.push_back(Trimmed(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)));
    if (end == std::string_view::npos) return fields;
    at = end + 1;
  }
}

// A number field of the table, its blanks already trimmed: a sign, digits
// with a decimal point, no "inf" or "nan", and nothing beyond the type.
constexpr NumberRules kFieldNumber{.before = Blanks::kNone, .outOfRange = OutOfRange::kRefused};

bool WholeDouble(const std::string& text, double& value) { return ParseDouble(text, value, kFieldNumber); }

bool WholeInt(const std::string& text, int& value) {
  int32_t v = 0;
  if (!ParseInt(text, v, kFieldNumber)) return false;
  value = v;
  return true;
}

std::string FieldCountProblem(std::size_t got, std::size_t wanted) {
  return std::string(got < wanted ? "faltan columnas" : "sobran columnas") + ": hay " + std::to_string(got) + " de " +
         std::to_string(wanted) + " separadas por ';'";
}

// A name of a crop or a method: empty when it is good, else the problem.
std::string NameProblem(const std::string& what, const std::string& name) {
  if (name.empty()) return what + " vac\xEDo";
  if (name.size() > kMaxCropNameLength)
    return what + " " + Quoted(name) + " de m\xE1s de " + std::to_string(kMaxCropNameLength) + " caracteres";
  if (HoldsUtf8Sequence(name))
    return what + " " + Quoted(name) + " escrito en UTF-8: guarde " + kCropTableFile + " en Latin-1 (ISO-8859-1)";
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return what + " " + Quoted(name) + " con un car\xE1" "cter de control";
  }
  return {};
}

std::string KcProblem(const std::string& what, const std::string& field, double& value) {
  if (!WholeDouble(field, value)) return what + " " + Quoted(field) + " no es un n\xFAmero (con punto decimal)";
  if (!(value >= 0 && value <= kMaxKc)) return what + " " + Quoted(field) + " fuera de 0 a 2";
  return {};
}

class Parser {
 public:
  explicit Parser(CropTable& table) : table_(table) {}

  void Line(int number, std::string_view raw) {
    if (raw.size() > kMaxCropLineLength)
      return Problem(number, "l\xEDnea de m\xE1s de " + std::to_string(kMaxCropLineLength) + " caracteres");
    if (raw.find('\0') != std::string_view::npos) return Problem(number, "la l\xEDnea contiene un byte nulo");
    std::string_view line = raw.substr(0, raw.find('#'));
    if (Trimmed(line).empty()) return;
    std::vector<std::string> fields = SplitFields(line);
    const std::string kind = ToUpperAscii(fields[0]);
    std::string problem;
    if (kind == "CULTIVO") {
      problem = CropLine(number, fields);
    } else if (kind == "RIEGO") {
      problem = MethodLine(number, fields);
    } else {
      problem = "tipo de l\xEDnea " + Quoted(fields[0]) + " desconocido (cultivo o riego)";
    }
    if (!problem.empty()) Problem(number, problem);
  }

  // Checks that need the whole table: crops at all, methods of the crops.
  void Finish() {
    if (table_.crops.empty() && problems_.empty()) Problem(0, "la tabla no tiene ning\xFAn cultivo");
    for (const Crop& crop : table_.crops) {
      if (!table_.FindMethod(crop.method))
        Problem(crop.line, "m\xE9todo de riego " + Quoted(crop.method) + " sin l\xEDnea riego en la tabla");
    }
    std::sort(problems_.begin(), problems_.end(),
              [](const CropTableProblem& a, const CropTableProblem& b) { return a.line < b.line; });
  }

  void Problem(int line, const std::string& text) {
    if (!problems_.empty() && problems_.back().line == line && line != 0) return;
    problems_.push_back({line, text});
  }

  std::vector<CropTableProblem> TakeProblems() { return std::move(problems_); }

 private:
  // What every record checks first: its number of fields, its name (the
  // second field) and that no earlier record of its kind has that name.
  template <typename Item>
  std::string RecordProblem(const std::vector<std::string>& f, std::size_t wanted, const std::string& nameLabel,
                            const std::string& kindLabel, const Item* (CropTable::*find)(const std::string&) const) {
    if (f.size() != wanted) return FieldCountProblem(f.size(), wanted);
    if (std::string p = NameProblem(nameLabel, f[1]); !p.empty()) return p;
    if (const Item* other = (table_.*find)(f[1]))
      return kindLabel + " " + Quoted(f[1]) + " ya est\xE1 en la l\xEDnea " + std::to_string(other->line);
    return {};
  }

  std::string CropLine(int number, const std::vector<std::string>& f) {
    if (std::string p = RecordProblem(f, kCropFields, "nombre", "el cultivo", &CropTable::FindCrop); !p.empty())
      return p;
    Crop crop;
    crop.line = number;
    crop.name = f[1];
    if (std::string p = KcProblem("Kc ini", f[2], crop.kcIni); !p.empty()) return p;
    if (std::string p = KcProblem("Kc med", f[3], crop.kcMid); !p.empty()) return p;
    if (std::string p = KcProblem("Kc fin", f[4], crop.kcEnd); !p.empty()) return p;
    static const char* const kStageNames[kCropStageCount] = {"inicial", "de desarrollo", "media", "final"};
    for (int s = 0; s < kCropStageCount; ++s) {
      const std::string& field = f[5 + static_cast<std::size_t>(s)];
      int& days = crop.stageDays[static_cast<std::size_t>(s)];
      if (!WholeInt(field, days) || days < 0 || days > kDaysInYear)
        return std::string("etapa ") + kStageNames[s] + " " + Quoted(field) + " no es un n\xFAmero de d\xED" "as de 0 a 365";
    }
    if (crop.SeasonDays() < 1 || crop.SeasonDays() > kDaysInYear)
      return "las etapas suman " + std::to_string(crop.SeasonDays()) +
             " d\xED" "as: una temporada cabe en un a\xF1o (1 a 365 d\xED" "as)";
    if (!ParseDayMonth(f[9], crop.seasonStart))
      return "inicio " + Quoted(f[9]) + " no es un d\xED" "a del a\xF1o (DD/MM)";
    if (std::string p = KcProblem("Kc fuera de temporada", f[10], crop.kcOutside); !p.empty()) return p;
    crop.method = f[11];
    if (std::string p = NameProblem("m\xE9todo de riego", crop.method); !p.empty()) return p;
    if (table_.crops.size() >= static_cast<std::size_t>(kMaxCrops))
      return "m\xE1s de " + std::to_string(kMaxCrops) + " cultivos";
    table_.crops.push_back(std::move(crop));
    return {};
  }

  std::string MethodLine(int number, const std::vector<std::string>& f) {
    if (std::string p = RecordProblem(f, kMethodFields, "m\xE9todo", "el m\xE9todo", &CropTable::FindMethod); !p.empty())
      return p;
    IrrigationMethod method;
    method.line = number;
    method.name = f[1];
    if (!WholeDouble(f[2], method.efficiency))
      return "eficiencia " + Quoted(f[2]) + " no es un n\xFAmero (con punto decimal)";
    if (!(method.efficiency > 0 && method.efficiency <= 1))
      return "eficiencia " + Quoted(f[2]) + " fuera de 0 a 1 (un 90 % se escribe 0.90)";
    if (table_.methods.size() >= static_cast<std::size_t>(kMaxIrrigationMethods))
      return "m\xE1s de " + std::to_string(kMaxIrrigationMethods) + " m\xE9todos de riego";
    table_.methods.push_back(std::move(method));
    return {};
  }

  CropTable& table_;
  std::vector<CropTableProblem> problems_;
};

bool SameName(const std::string& a, const std::string& b) { return CompareFolded(Trimmed(a), Trimmed(b)) == 0; }

}  // namespace

int DayOfYear(DayMonth date) {
  if (date.month < 1 || date.month > 12) return -1;
  const int length = kMonthStart[date.month] - kMonthStart[date.month - 1];
  if (date.day < 1 || date.day > length) return -1;
  return kMonthStart[date.month - 1] + date.day - 1;
}

bool ParseDayMonth(std::string_view text, DayMonth& date) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  auto number = [](std::string_view digits, int& value) {
    if (digits.empty() || digits.size() > 2) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  DayMonth read;
  if (!number(text.substr(0, slash), read.day) || !number(text.substr(slash + 1), read.month)) return false;
  if (DayOfYear(read) < 0) return false;
  date = read;
  return true;
}

std::string FormatDayMonth(DayMonth date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d", date.day % 100, date.month % 100);
  return text;
}

const Crop* CropTable::FindCrop(const std::string& name) const {
  for (const Crop& crop : crops)
    if (SameName(crop.name, name)) return &crop;
  return nullptr;
}

const IrrigationMethod* CropTable::FindMethod(const std::string& name) const {
  for (const IrrigationMethod& method : methods)
    if (SameName(method.name, name)) return &method;
  return nullptr;
}

std::vector<CropTableProblem> ParseCropTable(std::string_view text, CropTable& table) {
  table = CropTable{};
  Parser parser(table);
  if (text.size() > kMaxCropTableBytes) {
    parser.Problem(0, "el archivo pasa de " + std::to_string(kMaxCropTableBytes >> 10) +
                          " KiB: no es una tabla de cultivos");
  } else {
    int number = 1;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      parser.Line(number++, line);
      if (end == std::string_view::npos) break;
      at = end + 1;
    }
    parser.Finish();
  }
  std::vector<CropTableProblem> problems = parser.TakeProblems();
  if (!problems.empty()) table = CropTable{};
  return problems;
}

CropTableStatus ReadCropTable(CropTable& table, std::vector<CropTableProblem>& problems, const std::string& path) {
  table = CropTable{};
  problems.clear();
  FilePtr file = OpenFile(path, "rb");
  if (!file) return CropTableStatus::kMissing;
  // One byte beyond the limit tells a file that is too large.
  std::string text(kMaxCropTableBytes + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file.get()));
  if (std::ferror(file.get())) {
    problems.push_back({0, "no se pudo leer el archivo"});
    return CropTableStatus::kRejected;
  }
  problems = ParseCropTable(text, table);
  return problems.empty() ? CropTableStatus::kRead : CropTableStatus::kRejected;
}

std::string CropTableMessage(const std::vector<CropTableProblem>& problems, const std::string& path) {
  std::string message;
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) {
    message += path;
    if (problems[i].line > 0) message += ", l\xEDnea " + std::to_string(problems[i].line);
    message += ": " + problems[i].text + ".\n";
  }
  if (problems.size() > kProblemsShown)
    message += "(y " + std::to_string(problems.size() - kProblemsShown) + " l\xEDneas m\xE1s con errores)\n";
  message += "La tabla de cultivos no se usa: no se dan cifras de cultivos hasta corregirla.";
  return message;
}

bool LoadCropTable(CropTable& table, Ui& ui, const std::string& path) {
  std::vector<CropTableProblem> problems;
  CropTableStatus status = ReadCropTable(table, problems, path);
  if (status == CropTableStatus::kRejected) ui.ShowMessage(kCropTableCaption, CropTableMessage(problems, path));
  return status == CropTableStatus::kRead;
}

}  // namespace atacor
