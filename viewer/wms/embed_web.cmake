# Writes OUTPUT, a C++ source holding the web page's files as byte arrays and
# the table webassets.h describes. LIST names a file of PATH|MIME|FILE lines.
# Run as a script (cmake -P) at build time, so the files are read when they
# change and never at run time.
file(STRINGS "${LIST}" ASSETS)
set(body "")
set(table "")
set(n 0)
foreach(entry ${ASSETS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 mime)
  list(GET parts 2 file)
  # Texts are UTF-8 (a ';' cannot stand in the list, so the charset is added here).
  if(mime MATCHES "^text/")
    string(APPEND mime "; charset=UTF-8")
  endif()
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" length)
  math(EXPR size "${length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kAsset${n}[] = {${bytes}0};\n")
  string(APPEND table "    {\"${path}\", \"${mime}\", kAsset${n}, ${size}},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by embed_web.cmake from the web page's files; not to be edited.
#include <cstring>

#include \"viewer/wms/webassets.h\"

namespace atacor::wms {
namespace {
${body}
const WebAsset kAssets[] = {
${table}};
}  // namespace

const WebAsset* FindWebAsset(std::string_view path) {
  for (const WebAsset& asset : kAssets)
    if (path == asset.path) return &asset;
  return nullptr;
}

}  // namespace atacor::wms
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
