// The installation procedure over INSTALL.DAT's records.
#include "installer/procedure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/encoding.h"
#include "common/texttools.h"
#include "installer/configfiles.h"
#include "installer/menuentry.h"
#include "platform/fileops.h"
#include "platform/files.h"
#include "platform/savefile.h"
#include "platform/zip/zipunpack.h"

namespace atacor {

namespace {

// Subdirectories deeper than this are not entered (a guard against loops
// through bind mounts and the like).
constexpr int kMaxDepth = 64;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool GlobMatch(const std::string& name, const std::string& pattern) {
  // Iterative matcher with one back-tracking point for the last "*"; "?"
  // takes one UTF-8 character, the other letters are compared byte by byte.
  size_t n = 0, p = 0;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += Utf8CharacterSize(name, n);
    } else if (p < pattern.size() && ToUpperAscii(pattern[p]) == ToUpperAscii(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      resume += Utf8CharacterSize(name, resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The directory of a native path ("." for a bare name).
std::string DirectoryPart(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : native.substr(0, slash);
}

// A native path as the copy log writes it: absolute, without "." steps.
std::string LoggedPath(const std::string& native) {
  std::error_code ec;
  std::filesystem::path path(native);
  if (path.is_relative()) path = std::filesystem::current_path(ec) / path;
  return path.lexically_normal().string();
}

std::string WithoutTrailingSeparator(const std::string& directory) {
  if (directory.size() > 1 && IsSeparator(directory.back())) {
    return directory.substr(0, directory.size() - 1);
  }
  return directory;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

CopyOptions ReadCopyOptions(const std::string& text) {
  auto has = [&](const char* upper, const char* lower) {
    return text.find(upper) != std::string::npos || text.find(lower) != std::string::npos;
  };
  CopyOptions o;
  o.recurse = has("/S", "/s");
  o.overwrite = has("/O", "/o");
  o.hidden = has("/H", "/h");
  o.newLog = has("/nL", "/nl");
  o.log = has("/L", "/l") || o.newLog;
  o.archiveOnly = has("/-R", "/-r");
  o.unpack = has("/U", "/u");
  o.run = has("/X", "/x");
  return o;
}

std::string OptionsForSubdirectories(const CopyOptions& o) {
  std::string text;
  if (o.recurse) text += "/S";
  if (o.overwrite) text += "/O";
  if (o.hidden) text += "/H";
  if (o.log) text += "/L";
  if (o.archiveOnly) text += "/-R";
  if (o.unpack) text += "/U";
  if (o.run) text += "/X";
  return text;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  if (name.empty() || pattern.empty() || pattern == ".") return false;
  if (GlobMatch(name, pattern)) return true;
  // "NAME.*" and "*.*" also take names that have no extension at all.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return GlobMatch(name, pattern.substr(0, pattern.size() - 2));
  }
  return false;
}

void SplitSystemPath(const std::string& path, std::string& directory, std::string& name) {
  std::string text = path;
  bool dotted = text.size() >= 2 && text.back() == '.' && IsSeparator(text[text.size() - 2]);
  if (dotted) text.pop_back();
  size_t last = text.find_last_of("\\/");
  if (last != std::string::npos) {
    directory = text.substr(0, last + 1);
    name = text.substr(last + 1);
  } else if (HasDrive(text)) {
    directory = text.substr(0, 2);
    name = text.substr(2);
  } else {
    directory.clear();
    name = text;
  }
  if (dotted) name.assign(1, '.');
}

struct Installation::RecordContext {
  char mediumDrive = 0;
  std::string sourceRoot;       // native top source directory
  std::string destinationRoot;  // native top destination directory
  int matched = 0;
  bool reported = false;  // a failure of the whole record was reported already
};

Installation::Installation(InstallSettings settings, Ui& ui, InstallerView* view, std::string home)
    : settings_(std::move(settings)), ui_(ui), view_(view), home_(std::move(home)) {
  currentMedium = settings_.thisMedia;
  std::error_code ec;
  launchDirectory = std::filesystem::current_path(ec).string();
  const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
  applicationsDirectory = UserApplicationsDirectory(xdgDataHome ? xdgDataHome : "", home_);
}

void Installation::Fail(const std::string& text) {
  failures_.push_back(text);
  if (echoFailures) std::fprintf(stderr, "atacor-install: %s\n", text.c_str());
}

void Installation::Note(const std::string& text) {
  notes_.push_back(text);
  if (echoFailures) std::fprintf(stderr, "atacor-install: %s\n", text.c_str());
}

const std::string& Installation::LogPath() {
  if (!logPath_.empty()) return logPath_;
  std::string here = ResolvePath(kCopyLogName);
  bool writableHere = CanWriteInDirectory(".") && (!PathExists(here) || ::access(here.c_str(), W_OK) == 0);
  auto program = NativePath(Table().programDirectory);
  logPath_ = (writableHere || !program) ? LoggedPath(here) : LoggedPath(*program + "/" + kCopyLogName);
  return logPath_;
}

std::optional<std::string> Installation::NativePath(const std::string& path, char mediumDrive) const {
  std::string rest = path;
  std::string base;
  if (HasDrive(path)) {
    char letter = ToUpperAscii(path[0]);
    const std::string& mapped = settings_.drives[static_cast<size_t>(letter - 'A')];
    if (!mapped.empty()) base = mapped;
    else if (letter == ToUpperAscii(mediumDrive) || letter == 'A') base = ".";
    else return std::nullopt;
    rest = path.substr(2);
    if (!rest.empty() && !IsSeparator(rest[0])) rest = "/" + rest;
    rest = base + rest;
  } else if (!home_.empty() && !path.empty() && path[0] == '~' &&
             (path.size() == 1 || IsSeparator(path[1]))) {
    rest = home_ + path.substr(1);
  }
  if (rest.empty()) return std::nullopt;
  return ResolvePath(rest);
}

bool Installation::RunInstallation() {
  bool installData = ui_.AskYesNo(settings_.mainFormCaption, "\xBF" "Desea instalar datos?");
  if (view_) view_->KeepResponsive();
  const std::vector<std::string> problems = CheckDirectories(installData);
  if (!problems.empty()) {
    std::string text = "No se puede instalar en los directorios elegidos; no se copi\xC3\xB3 nada:\n";
    for (const std::string& problem : problems) text += problem + "\n";
    text += "Elija otros directorios o cree los que faltan.";
    ui_.ShowUtf8Message("INSTALACION NO INICIADA", text);
    return false;
  }
  CopyPass(installData);
  ConfigPass();
  WriteMenuEntry();
  ui_.ShowUtf8Message(failures_.empty() ? "INSTALACION TERMINADA" : "INSTALACION INCOMPLETA", Summary(installData));
  const std::string& thisMedia = settings_.thisMedia;
  if (!EqualsIgnoringCase(thisMedia, "CD1") && !EqualsIgnoringCase(currentMedium, thisMedia) &&
      IsDisketteMedium(thisMedia)) {
    ui_.ShowMessage("SALIR DE INSTALACION", "COLOQUE EL DISKETTE DE INSTALACION N\xBA" "1 EN EL DRIVE A:");
  }
  if (view_) view_->CloseDialog();
  return true;
}

std::string Installation::Summary(bool installData) const {
  std::string text;
  if (!failures_.empty()) {
    text = failures_.size() == 1 ? "No se pudo completar 1 operaci\xC3\xB3n de la instalaci\xC3\xB3n:\n"
                                 : "No se pudieron completar " + std::to_string(failures_.size()) +
                                       " operaciones de la instalaci\xC3\xB3n:\n";
    size_t shown = 0;
    for (const auto& line : failures_) {
      if (++shown > 10) {
        text += "...\n";
        break;
      }
      text += line + "\n";
    }
    text += "\n";
  }
  const PlaceholderTable table = Table();
  text += "Programas instalados en " + table.programDirectory + "\n";
  if (installData) text += "Datos instalados en " + table.dataDirectory + "\n";
  if (logWritten_) text += "Registro de copias: " + logPath_ + "\n";
  if (!menuEntryPath_.empty()) text += "Entrada del men\xC3\xBA: " + menuEntryPath_ + "\n";
  for (const auto& note : notes_) text += "Nota: " + note + "\n";
  return text;
}

void Installation::CopyPass(bool installData) {
  std::vector<std::string> parts;
  for (const InstallRecord& record : ReadRecords(kInstallFileName, RoleCode(server, privileged))) {
    if (!IsCopiedRecord(record.kind, installData)) continue;
    const std::vector<std::string>& fields = record.fields;
    const std::string& medium = fields[2];
    if (!EqualsIgnoringCase(medium, currentMedium)) {
      if (IsDisketteMedium(medium)) {
        std::string text = "Coloque el diskette N\xBA";
        text += medium.size() > 1 ? medium[1] : ' ';
        text += " en ";
        text += medium[0];
        text += ": para continuar\n";
        ui_.ShowMessage("Cambio de disco de instalacion", text);
      }
      currentMedium = medium.substr(0, 8);
    }
    if (view_) view_->ShowAction(fields[3]);
    int count = SplitCopySpec(fields[4], parts, 3);
    if (count >= 2) {
      // The record's paths are names: from here on UTF-8, as the directories.
      auto source = SubstitutePathPlaceholders(Latin1ToUtf8(parts[0]), Table());
      auto destination = SubstitutePathPlaceholders(Latin1ToUtf8(parts[1]), Table());
      if (!source || !destination) {
        Fail("registro rechazado (ruta demasiado larga): " + Latin1ToUtf8(fields[4]));
      } else if (source->empty() || destination->empty()) {
        Fail("registro rechazado (falta el origen o el destino): " + Latin1ToUtf8(fields[4]));
      } else {
        CopyFiles(*source, *destination, count > 2 ? parts[2] : std::string());
      }
    }
    if (view_) view_->EndAction();
  }
  SaveLog();
}

void Installation::CopyFiles(const std::string& source, const std::string& destination,
                             const std::string& options) {
  RecordContext record;
  if (HasDrive(source)) record.mediumDrive = ToUpperAscii(source[0]);
  std::string sourceDirectory, pattern, destinationDirectory, unused;
  SplitSystemPath(source, sourceDirectory, pattern);
  SplitSystemPath(destination, destinationDirectory, unused);
  auto sourceRoot = NativePath(sourceDirectory.empty() ? "." : sourceDirectory, record.mediumDrive);
  if (!sourceRoot) {
    Fail("la unidad de " + source + " no corresponde a ning\xC3\xBAn directorio");
    return;
  }
  record.sourceRoot = *sourceRoot;
  CopyTree(record, source, destination, options, 0);
  if (record.matched == 0 && !record.reported && pattern != ".") {
    Fail("ning\xC3\xBAn archivo coincide con " + source);
  }
}

void Installation::CopyTree(RecordContext& record, const std::string& source,
                            const std::string& destination, const std::string& optionsText,
                            int depth) {
  const CopyOptions options = ReadCopyOptions(optionsText);
  const std::string subOptions = OptionsForSubdirectories(options);
  if (options.newLog) {
    logLines_.clear();
    logRestarts_ = true;
  }
  std::string sourceDirectory, pattern, destinationDirectory, unused;
  SplitSystemPath(source, sourceDirectory, pattern);
  SplitSystemPath(destination, destinationDirectory, unused);

  auto nativeDestination = NativePath(destinationDirectory.empty() ? "." : destinationDirectory,
                                      record.mediumDrive);
  if (!nativeDestination) {
    Fail("la unidad de " + destination + " no corresponde a ning\xC3\xBAn directorio");
    record.reported = true;
    return;
  }
  std::string toCreate = WithoutTrailingSeparator(destinationDirectory);
  if (!toCreate.empty() && !(toCreate.size() == 1 && IsSeparator(toCreate[0])) &&
      !IsDirectory(*nativeDestination)) {
    std::string error;
    if (!MakeDirectory(*nativeDestination, error)) {
      Fail("no se pudo crear el directorio " + toCreate + ": " + error);
    }
  }
  if (depth == 0) record.destinationRoot = *nativeDestination;
  RemoveStaleTemporariesOnce(*nativeDestination);

  auto nativeSource = NativePath(sourceDirectory.empty() ? "." : sourceDirectory, record.mediumDrive);
  if (!nativeSource) return;
  std::vector<DirectoryEntry> entries;
  std::string error;
  if (!ListDirectory(*nativeSource, entries, error)) {
    Fail("no se pudo leer el directorio " + (sourceDirectory.empty() ? "." : sourceDirectory) + ": " +
         error);
    record.reported = true;
    return;
  }
  for (const DirectoryEntry& entry : entries) {
    if (entry.kind == DirectoryEntry::Kind::Directory) continue;
    if (!options.hidden && entry.name[0] == '.') continue;
    if (!MatchesPattern(entry.name, pattern)) continue;
    ++record.matched;
    std::string sourceFile = sourceDirectory + entry.name;
    if (entry.kind != DirectoryEntry::Kind::File) {
      Fail(sourceFile + ": no es un archivo regular, no se copia");
      continue;
    }
    if (entry.symbolicLink && !IsInsideDirectory(*nativeSource + "/" + entry.name, record.sourceRoot)) {
      Fail(sourceFile + ": enlace simb\xC3\xB3lico fuera del origen, no se copia");
      continue;
    }
    CopyOneFile(record, options, sourceFile, destinationDirectory + entry.name, *nativeDestination);
  }
  if (!options.recurse) return;
  for (const DirectoryEntry& entry : entries) {
    if (entry.kind != DirectoryEntry::Kind::Directory) continue;
    if (!options.hidden && entry.name[0] == '.') continue;
    const std::string& name = entry.name;
    std::string nativeChild = *nativeSource + "/" + name;
    if (entry.symbolicLink) {
      Fail(sourceDirectory + name + ": enlace simb\xC3\xB3lico a un directorio, no se sigue");
      continue;
    }
    if (SameFile(nativeChild, record.destinationRoot)) continue;  // the copy's own destination
    if (depth + 1 > kMaxDepth) {
      Fail(sourceDirectory + name + ": demasiados niveles de directorios");
      continue;
    }
    std::string childDestination = destinationDirectory + name;
    auto nativeChildDestination = NativePath(childDestination, record.mediumDrive);
    std::string made;
    if (!nativeChildDestination || !MakeDirectory(*nativeChildDestination, made)) {
      Fail("no se pudo crear el directorio " + childDestination + ": " + made);
      continue;
    }
    CopyTree(record, sourceDirectory + name + "\\" + pattern, childDestination + "\\", subOptions,
             depth + 1);
  }
}

void Installation::CopyOneFile(RecordContext& record, const CopyOptions& options,
                               const std::string& sourceFile, const std::string& destinationFile,
                               const std::string& nativeDirectory) {
  auto nativeSource = NativePath(sourceFile, record.mediumDrive);
  auto nativeDestination = NativePath(destinationFile, record.mediumDrive);
  if (!nativeSource || !nativeDestination) return;
  std::string error;
  CopyOutcome outcome = CopyFileIntoPlace(*nativeSource, *nativeDestination, options.overwrite, error);
  if (outcome == CopyOutcome::Failed) {
    Fail("no se pudo copiar " + sourceFile + " a " + destinationFile + ": " + error);
  }
  if (view_) view_->KeepResponsive();
  if (outcome == CopyOutcome::Copied && options.log) {
    AppendLogLine(LoggedPath(*nativeSource), LoggedPath(*nativeDestination));
  }
  if (options.archiveOnly) MakeOwnerWritable(*nativeDestination);
  if (options.run && EndsWithIgnoringCase(destinationFile, "EXE") && IsExecutableFile(*nativeDestination)) {
    std::string name, directory;
    SplitSystemPath(destinationFile, directory, name);
    if (RunProgramAndWait(*nativeDestination, {name}, error) < 0) {
      Fail("no se pudo ejecutar " + destinationFile + ": " + error);
    }
  }
  if (options.unpack) {
    std::string tool = ResolvePath("PKUNZIP.EXE");
    if (IsExecutableFile(tool)) {
      if (RunProgramAndWait(tool, {"PKUNZIP.EXE", "-d", "-o", *nativeDestination}, error) < 0) {
        Fail("no se pudo ejecutar PKUNZIP.EXE: " + error);
      }
    } else {
      UnpackResult result = UnpackZip(*nativeDestination, nativeDirectory);
      if (!result.opened) {
        std::string why = result.problems.empty() ? std::string() : ": " + result.problems[0];
        Fail("no se pudo leer el archivo comprimido " + destinationFile + why);
      } else {
        for (const auto& problem : result.problems) Fail(problem);
      }
    }
  }
}

void Installation::AppendLogLine(const std::string& source, const std::string& destination) {
  logLines_ += "COPY " + source + "  TO " + destination + "\n";
}

void Installation::SaveLog() {
  if (logLines_.empty() && !logRestarts_) return;
  const std::string& log = LogPath();
  std::string contents, error;
  if (!logRestarts_) {
    // The lines go after those of earlier installations.
    struct stat st;
    std::ifstream earlier(log, std::ios::binary);
    if (::stat(log.c_str(), &st) == 0 && S_ISREG(st.st_mode) && earlier) contents.assign(std::istreambuf_iterator<char>(earlier), {});
  }
  contents += logLines_;
  // The files are installed all the same: a note, not a failed operation.
  if (contents.empty()) {
    if (PathExists(log) && !DeleteFile(log, error)) Note("no se pudo borrar el registro de copias " + log + ": " + error);
  } else if (SaveFileBytes(log, contents, error)) {
    logWritten_ = true;
  } else {
    Note("no se pudo escribir el registro de copias " + log + ": " + error);
  }
  logLines_.clear();
  logRestarts_ = false;
}

void Installation::ConfigPass() {
  ConfigurationFiles files;
  for (const InstallRecord& record : ReadRecords(kInstallFileName, RoleCode(server, privileged))) {
    if (record.kind != RecordKind::Config) continue;
    const std::vector<std::string>& fields = record.fields;
    // The file is a name, and the line names directories: both UTF-8.
    auto path = SubstituteLinePlaceholders(Latin1ToUtf8(fields[2]), Table());
    auto text = SubstituteLinePlaceholders(Latin1ToUtf8(fields[3]), Table());
    if (!path || !text) {
      Fail("registro rechazado (texto demasiado largo): " + Latin1ToUtf8(fields[2]));
      continue;
    }
    auto native = NativePath(*path);
    if (!native) {
      Fail("la unidad de " + *path + " no corresponde a ning\xC3\xBAn directorio");
      continue;
    }
    RemoveStaleTemporariesOnce(DirectoryPart(*native));
    if (text->find("@DELETE") != std::string::npos) {
      files.Delete(*path, *native);
    } else {
      files.Append(*path, *native, *text);
    }
  }
  for (const std::string& failure : files.Apply()) Fail(failure);
}

void Installation::RemoveStaleTemporariesOnce(const std::string& nativeDirectory) {
  if (!cleaned_.insert(nativeDirectory).second) return;
  RemoveStaleTemporaries(nativeDirectory);
}

}  // namespace atacor
