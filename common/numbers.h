// Every number text the system reads goes through here: numbers in its text
// files (palettes, symbols, tables, layer versions, typed kilometres and
// angles), the coordinates of a batch, the no-data text of a raster and the
// numbers of a command line. They belong to the format, not to the user's
// locale: the decimal mark is a point on every machine, and nothing here
// calls the C library's locale-dependent functions. The writers are in
// common/printfnumbers.h.
//
// Each reader names its rules (NumberRules): the white space it allows, the
// signs, whether "inf" and "nan" are numbers and what becomes of a number
// beyond the type's range. The Scan functions read the number at the start of
// a text; the Parse functions read a whole text as one number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace atacor {

// The white space of C's isspace in the "C" locale, whatever the process locale is.
inline constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// White space a number may have before it, and in a whole text after it.
enum class Blanks {
  kNone,
  kSpaceTab,   // ' ' and '\t'
  kLineSpace,  // ' ', '\t', '\r' and '\n'
  kC,          // isspace in the "C" locale: also '\v' and '\f'
};

// The signs a number may start with.
enum class Signs {
  kOne,            // one optional '+' or '-'
  kPlusThenMinus,  // also "+-": an optional '+', then an optional '-'
};

// Whether "inf", "infinity" and "nan" (any letter case, after a sign too)
// count as numbers, as they do for strtod.
enum class Specials { kRejected, kAccepted };

// What a number beyond the type's range gives. An integer is only ever too
// large: it saturates at the nearest limit or is no number.
enum class OutOfRange {
  // An infinity of its sign when too large, a zero of its sign when too small
  // to be told from zero (strtod).
  kSaturated,
  // No number when too large; a zero of its sign when too small.
  kOverflowRefused,
  // No number either way.
  kRefused,
};

struct NumberRules {
  Blanks before = Blanks::kC;
  Blanks after = Blanks::kNone;  // whole texts only: what may follow the number to the end
  Signs signs = Signs::kOne;
  Specials specials = Specials::kRejected;
  OutOfRange outOfRange = OutOfRange::kSaturated;
};

// The rules of the readers that share them.
//
// A number of a command line (atacor-cli, atacor-import): strtod's and
// strtol's grammar in the "C" locale (white space before it, nothing after),
// and a value within the type's range.
inline constexpr NumberRules kArgumentNumber{.outOfRange = OutOfRange::kOverflowRefused};
// A coordinate of a batch line: blanks and tabs around it, a finite value
// within the range of a double.
inline constexpr NumberRules kBatchCoordinate{
    .before = Blanks::kSpaceTab, .after = Blanks::kSpaceTab, .outOfRange = OutOfRange::kRefused};
// The no-data text of a raster as GDAL writes it ("-9999", "0", "3.4e+38",
// "nan"): line white space around it and a value within range.
inline constexpr NumberRules kGdalNoData{.before = Blanks::kLineSpace,
                                         .after = Blanks::kLineSpace,
                                         .signs = Signs::kPlusThenMinus,
                                         .specials = Specials::kAccepted,
                                         .outOfRange = OutOfRange::kRefused};

// Reads the decimal number at the start of text: white space as rules.before
// allows, a sign as rules.signs allows, digits with an optional point and
// fraction (at least one digit in all), and an exponent when digits follow
// its letter; no hexadecimal forms. The default rules are those of strtod
// and strtof in the "C" locale. Returns the number of characters read, white
// space included, or 0 when the text does not start with a number (value is
// then left as it was).
std::size_t ScanDouble(std::string_view text, double& value, const NumberRules& rules = {});
std::size_t ScanFloat(std::string_view text, float& value, const NumberRules& rules = {});

// Reads the decimal integer at the start of text: white space, a sign and at
// least one digit. With the default rules, as sscanf's %d reads it, values
// beyond the 32-bit range saturating. Returns the characters read, or 0
// (value left as it was).
std::size_t ScanInt(std::string_view text, int32_t& value, const NumberRules& rules = {});

// The whole text as one number: what the Scan functions read, then only
// white space as rules.after allows. False (value left as it was) for
// anything else, the empty text included. number, when given, receives the
// number's own text: its sign and digits, without the white space.
bool ParseDouble(std::string_view text, double& value, const NumberRules& rules,
                 std::string_view* number = nullptr);
bool ParseInt(std::string_view text, int32_t& value, const NumberRules& rules);
// Two numbers with the separator between them, each read as ParseDouble
// reads a whole text ("346816.5, 6296840"); the separator is none of the
// characters of a number or of the blanks around it. False for anything
// else, first and second then possibly changed.
bool ParseDoublePair(std::string_view text, char separator, double& first, double& second, const NumberRules& rules,
                     std::string_view* firstNumber = nullptr, std::string_view* secondNumber = nullptr);

// Digits with an optional fraction after a point or a comma ("12", "0.25",
// "33,5"), as a person types the parts of an angle: no white space, sign or
// exponent, and a point or comma without a digit after it is not read.
// Returns the characters read, or 0 (value left as it was) when the text does
// not start with a digit; more digits than a double holds give infinity.
std::size_t ScanPlainDecimal(std::string_view text, double& value);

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
