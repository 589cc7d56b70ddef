// Numbers in the system's text files (palettes, symbols, tables, layer
// versions, typed kilometres) belong to the file format, not to the user's
// locale: they are always written with a decimal point. Every reader converts
// them here, never through the C library's locale-dependent functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace atacor {

// The white space of C's isspace in the "C" locale, whatever the process locale is.
inline constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whether "inf", "infinity" and "nan" (any letter case) count as numbers, as
// they do for strtod.
enum class Specials { kRejected, kAccepted };

// Reads the decimal number at the start of text as strtod and strtof read it
// in the "C" locale: leading white space, one optional sign, digits with an
// optional point and fraction (at least one digit in all), and an exponent
// when digits follow its letter. Returns the number of characters read, white
// space included, or 0 when the text does not start with a number (value is
// then left as it was). A value too large for the type becomes an infinity of
// its sign, one too small to be told from zero a zero of its sign.
std::size_t ScanDouble(std::string_view text, double& value, Specials specials = Specials::kRejected);
std::size_t ScanFloat(std::string_view text, float& value, Specials specials = Specials::kRejected);

// Reads the decimal integer at the start of text as sscanf's %d does: leading
// white space, one optional sign, at least one digit. Values beyond the 32-bit
// range saturate. Returns the characters read, or 0 (value left as it was).
std::size_t ScanInt(std::string_view text, int32_t& value);

// Takes conversions one after the other from a text the way sscanf's %d, %f
// and %s do: each skips leading white space, and a number need not be
// followed by white space. A failed conversion leaves the position alone.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  bool Int(int32_t& out);
  // Also takes "inf" and "nan", as %f does.
  bool Float(float& out);
  // A word up to the next white space, of which the first `limit` characters are kept.
  bool Token(std::string& out, std::size_t limit);

 private:
  void Advance(std::size_t length) { at_ += length; }
  std::string_view Rest() const { return text_.substr(at_); }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace atacor
