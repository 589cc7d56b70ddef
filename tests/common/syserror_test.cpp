// The system's errors in Spanish: the codes a save meets, and a code without
// a text of its own.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/syserror.h"

namespace atacor {
namespace {

TEST(SystemErrorText, SaysTheFileErrorsInSpanish) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {EACCES, "Permiso denegado"},
      {ENOENT, "No existe el archivo o el directorio"},
      {ENOSPC, "No queda espacio en el dispositivo"},
      {EFBIG, "El archivo es demasiado grande"},
      {EROFS, "El sistema de archivos es de s\xF3lo lectura"},
      {EISDIR, "Es un directorio"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemErrorText(c.code), c.text) << c.code;
    EXPECT_NE(SystemErrorText(c.code), std::strerror(c.code)) << "not the C library's English";
  }
  EXPECT_EQ(SystemErrorText(123456), "error del sistema 123456");
}

}  // namespace
}  // namespace atacor
