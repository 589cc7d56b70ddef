// Text for XML and HTML documents: the five characters with a meaning in
// markup written as references, and the control characters XML 1.0 cannot
// hold dropped. Input and output are UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace atacor::wms {

std::string XmlEscape(std::string_view text);

// A JSON string literal, quotes included.
std::string JsonString(std::string_view text);

// Appends every part (texts of any kind) to out: one string grown in place
// instead of the temporaries of a chain of +.
template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
  (out.append(std::string_view(parts)), ...);
}

// A number as the documents write it: the shortest decimal text that reads
// back as the same double (C locale; "inf" and "nan" as printf writes them).
std::string ShortestNumber(double value);

}  // namespace atacor::wms
