// What the kilometre range dialog reads from its two edit boxes.
#pragma once

#include <string>

namespace atacor {

// The number at the beginning of text: leading white space, an optional sign,
// digits with an optional decimal point (always a point, whatever the user's
// regional settings) and an optional exponent. What follows is ignored; a text
// that does not begin with a number gives 0. Never an error: a number too
// large for a double gives an infinity of its sign, one too small gives 0.
double LeadingKilometre(const std::string& text);

}  // namespace atacor
