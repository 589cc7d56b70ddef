// The parameters of a request's query string (key=value pairs joined by '&'),
// as an OGC web service reads them: names without regard to letter case,
// values exactly as sent after percent-decoding ('+' is a space). Everything
// a client sends is bounded here before any other part looks at it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atacor::wms {

// Bounds of a query string. Longer strings, more parameters or longer values
// are refused as a whole.
inline constexpr std::size_t kMaxQueryLength = 8192;
inline constexpr std::size_t kMaxParameters = 64;
inline constexpr std::size_t kMaxValueLength = 4096;
inline constexpr std::size_t kMaxNameLength = 64;

class Parameters {
 public:
  // The value of the parameter of that name (any letter case), or nothing.
  std::optional<std::string_view> Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name).has_value(); }
  std::size_t Count() const { return entries_.size(); }

  // Adds a parameter; its name is kept in upper case. For tests and for the
  // tile requests the service makes itself.
  void Add(std::string_view name, std::string value);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;  // names upper-cased, in order
};

struct ParameterProblem {
  std::string text;     // English, for the exception report
  std::string locator;  // the parameter concerned, or empty
};

// Reads a raw query string (without the '?'). Empty pairs ("a=1&&b=2") are
// skipped and a name without '=' has an empty value. Refused: a string, a
// name or a value over the bounds, more parameters than kMaxParameters, a
// '%' not followed by two hexadecimal digits, a NUL byte after decoding, an
// empty name, and one name given twice with different values.
std::optional<Parameters> ParseQuery(std::string_view query, ParameterProblem& problem);

// Percent-decoding of a URL component ('+' becomes a space when plusIsSpace);
// nothing for a malformed escape or a decoded NUL.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);
// Percent-encoding of everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);

}  // namespace atacor::wms
