// ShowError: the text is cut at 511 characters, as the fixed message buffer
// of the layer loaders allows.
#include "viewer/mapdata/errors.h"

#include <cstdarg>
#include <cstdio>

#include "platform/ui.h"

namespace atacor {

void ShowError(const std::string& caption, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  CurrentUi().ShowMessage(caption, text);
}

}  // namespace atacor
