#include "viewer/wms/parameters.h"

namespace atacor::wms {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string_view> Parameters::Find(std::string_view name) const {
  const std::string key = UpperCase(name);
  for (const auto& [k, v] : entries_)
    if (k == key) return std::string_view(v);
  return std::nullopt;
}

void Parameters::Add(std::string_view name, std::string value) { entries_.emplace_back(UpperCase(name), std::move(value)); }

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      c = ' ';
    }
    if (c == '\0') return std::nullopt;
    out.push_back(c);
  }
  return out;
}

std::string PercentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(c);
    } else {
      const unsigned char u = static_cast<unsigned char>(c);
      out.push_back('%');
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    }
  }
  return out;
}

std::optional<Parameters> ParseQuery(std::string_view query, ParameterProblem& problem) {
  problem = {};
  if (query.size() > kMaxQueryLength) {
    problem.text = "The query string is longer than " + std::to_string(kMaxQueryLength) + " bytes";
    return std::nullopt;
  }
  Parameters parameters;
  std::vector<std::pair<std::string, std::string>> seen;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    start = end + 1;
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const std::optional<std::string> name = PercentDecode(pair.substr(0, equals), true);
    const std::optional<std::string> value =
        PercentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1), true);
    if (!name || !value) {
      problem.text = "A parameter holds a malformed percent escape or a NUL byte";
      return std::nullopt;
    }
    if (name->empty()) {
      problem.text = "A parameter has no name";
      return std::nullopt;
    }
    if (name->size() > kMaxNameLength) {
      problem.text = "A parameter name is longer than " + std::to_string(kMaxNameLength) + " bytes";
      return std::nullopt;
    }
    if (value->size() > kMaxValueLength) {
      problem.text = "The value is longer than " + std::to_string(kMaxValueLength) + " bytes";
      problem.locator = *name;
      return std::nullopt;
    }
    if (const std::optional<std::string_view> earlier = parameters.Find(*name)) {
      if (*earlier != *value) {
        problem.text = "The parameter is given twice with different values";
        problem.locator = UpperCase(*name);
        return std::nullopt;
      }
      continue;
    }
    if (parameters.Count() == kMaxParameters) {
      problem.text = "More than " + std::to_string(kMaxParameters) + " parameters";
      return std::nullopt;
    }
    parameters.Add(*name, *value);
  }
  return parameters;
}

}  // namespace atacor::wms
