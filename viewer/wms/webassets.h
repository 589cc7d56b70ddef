// The files of the web page the service serves (its page, script and style
// sheet, and the map library with its images), built into the program from
// the source tree and the system's copy of the library: the page fetches
// nothing from elsewhere, and no request names a file.
#pragma once

#include <cstddef>
#include <string_view>

namespace atacor::wms {

struct WebAsset {
  const char* path;  // below the service's root: "index.html", "static/app.js", ...
  const char* mime;
  const unsigned char* bytes;
  std::size_t size;
};

// The asset at that path, or null.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace atacor::wms
