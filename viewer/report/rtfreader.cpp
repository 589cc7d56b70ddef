// The help topics' RTF reader: a single pass over the bytes with a stack of
// group states; every loop advances, so no input can make it hang, and group
// nesting beyond kMaxDepth shares the deepest state instead of growing.
#include "viewer/report/rtfreader.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace atacor {

namespace {

constexpr int kMaxDepth = 200;

struct GroupState {
  bool bold = false;
  bool italic = false;
  bool skip = false;     // inside a destination that is not shown
  int unicodeSkip = 1;   // \ucN: characters that follow a \u as its fallback
};

// Destinations whose content is not document text.
bool IsHiddenDestination(std::string_view word) {
  static const char* const kHidden[] = {
      "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
      "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "fldinst", "themedata",
      "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "listtable", "listoverridetable",
      "revtbl", "rsidtbl", "generator", "author", "title", "subject", "operator", "comment", "keywords",
      "doccomm", "company", "filetbl", "bkmkstart", "bkmkend", "xe", "tc", "txe", "private", "nonshppict",
      "shppict", "mmathPr", "wgrffmtfilter", "pgdsctbl", "userprops", "docvar", "template", "buptim",
      "creatim", "revtim", "printim"};
  for (const char* hidden : kHidden)
    if (word == hidden) return true;
  return false;
}

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) { document_.paragraphs.emplace_back(); }

  RtfDocument Run() {
    stack_.push_back(GroupState{});
    while (pos_ < data_.size()) Step();
    return std::move(document_);
  }

 private:
  GroupState& State() { return stack_.back(); }

  void Step() {
    char c = data_[pos_];
    if (c == '{') {
      ++pos_;
      ++depth_;
      if (static_cast<int>(stack_.size()) < kMaxDepth) stack_.push_back(State());
      groupStart_ = true;
      return;
    }
    bool atGroupStart = groupStart_;
    groupStart_ = false;
    if (c == '}') {
      ++pos_;
      if (depth_ > 0) {
        if (static_cast<int>(stack_.size()) > depth_) stack_.pop_back();
        --depth_;
      }
      return;
    }
    if (c == '\\') {
      ControlSequence(atGroupStart);
      return;
    }
    ++pos_;
    if (c == '\r' || c == '\n') return;  // line ends in RTF source are not text
    AddChar(c);
  }

  void ControlSequence(bool atGroupStart) {
    ++pos_;  // the backslash
    if (pos_ >= data_.size()) return;
    char c = data_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      ControlSymbol(c, atGroupStart);
      return;
    }
    size_t start = pos_;
    while (pos_ < data_.size() && std::isalpha(static_cast<unsigned char>(data_[pos_]))) ++pos_;
    // Words are at most 32 letters; a longer run is one unknown word.
    std::string_view word = data_.substr(start, std::min<size_t>(pos_ - start, 33));
    bool hasParam = false;
    bool negative = false;
    long param = 0;
    if (pos_ < data_.size() && data_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    int digits = 0;
    while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_]))) {
      if (digits < 9) param = param * 10 + (data_[pos_] - '0');  // longer numbers are clamped
      ++digits;
      ++pos_;
    }
    hasParam = digits > 0;
    if (negative) param = -param;
    if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    ControlWord(word, hasParam, param, atGroupStart);
  }

  void ControlSymbol(char c, bool atGroupStart) {
    switch (c) {
      case '\'': {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
          if (pos_ >= data_.size() || !std::isxdigit(static_cast<unsigned char>(data_[pos_]))) return;
          char h = static_cast<char>(std::tolower(static_cast<unsigned char>(data_[pos_++])));
          value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
        }
        AddChar(static_cast<char>(value));
        return;
      }
      case '*':
        if (atGroupStart) State().skip = true;
        return;
      case '~':
        AddChar(static_cast<char>(0xA0));
        return;
      case '_':
        AddChar('-');
        return;
      case '\n':
      case '\r':
        NewParagraph();
        return;
      case '-':  // optional hyphen
        return;
      default:  // \\ \{ \} and any other symbol stand for themselves
        AddChar(c);
        return;
    }
  }

  void ControlWord(std::string_view word, bool hasParam, long param, bool atGroupStart) {
    if (atGroupStart && IsHiddenDestination(word)) {
      State().skip = true;
      return;
    }
    if (word == "par" || word == "line" || word == "sect" || word == "page") {
      NewParagraph();
    } else if (word == "tab") {
      AddChar('\t');
    } else if (word == "b") {
      State().bold = !hasParam || param != 0;
    } else if (word == "i") {
      State().italic = !hasParam || param != 0;
    } else if (word == "plain") {
      State().bold = State().italic = false;
    } else if (word == "uc") {
      State().unicodeSkip = hasParam && param >= 0 && param < 10 ? static_cast<int>(param) : 1;
    } else if (word == "u" && hasParam) {
      long code = param < 0 ? param + 65536 : param;
      AddChar(code >= 0 && code < 256 ? static_cast<char>(code) : '?');
      SkipFallback(State().unicodeSkip);
    } else if (word == "bin" && hasParam) {
      size_t length = param > 0 ? static_cast<size_t>(param) : 0;
      pos_ += std::min(length, data_.size() - pos_);  // binary data is never text
    } else if (word == "emdash" || word == "endash") {
      AddChar('-');
    } else if (word == "bullet") {
      AddChar(static_cast<char>(0xB7));
    } else if (word == "lquote" || word == "rquote") {
      AddChar('\'');
    } else if (word == "ldblquote" || word == "rdblquote") {
      AddChar('"');
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      AddChar(' ');
    }
    // Every other word is formatting this reader does not show.
  }

  // Skips the fallback of a \u: count characters, where an escape counts as one.
  void SkipFallback(int count) {
    for (int i = 0; i < count && pos_ < data_.size(); ++i) {
      char c = data_[pos_];
      if (c == '{' || c == '}') return;
      if (c == '\\' && pos_ + 1 < data_.size() && data_[pos_ + 1] == '\'') {
        pos_ = std::min(pos_ + 4, data_.size());
      } else if (c == '\\') {
        return;  // a control word ends the fallback
      } else {
        ++pos_;
      }
    }
  }

  void AddChar(char c) {
    const GroupState& state = State();
    if (state.skip) return;
    auto& runs = document_.paragraphs.back().runs;
    if (runs.empty() || runs.back().bold != state.bold || runs.back().italic != state.italic)
      runs.push_back(RtfRun{"", state.bold, state.italic});
    runs.back().text += c;
  }

  void NewParagraph() {
    if (State().skip) return;
    document_.paragraphs.emplace_back();
  }

  std::string_view data_;
  size_t pos_ = 0;
  int depth_ = 0;  // braces open; the state stack stops growing at kMaxDepth
  bool groupStart_ = false;
  std::vector<GroupState> stack_;
  RtfDocument document_;
};

}  // namespace

std::string RtfParagraph::Text() const {
  std::string text;
  for (const RtfRun& run : runs) text += run.text;
  return text;
}

std::string RtfDocument::Text() const {
  std::string text;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) text += '\n';
    text += paragraphs[i].Text();
  }
  return text;
}

bool LooksLikeRtf(std::string_view data) {
  size_t i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
  return data.substr(i, 5) == "{\\rtf";
}

RtfDocument ReadRtf(std::string_view data) { return Reader(data).Run(); }

RtfDocument PlainTextDocument(std::string_view data) {
  RtfDocument document;
  document.paragraphs.emplace_back();
  for (size_t i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
      document.paragraphs.emplace_back();
      continue;
    }
    auto& runs = document.paragraphs.back().runs;
    if (runs.empty()) runs.emplace_back();
    runs.back().text += c;
  }
  return document;
}

}  // namespace atacor
