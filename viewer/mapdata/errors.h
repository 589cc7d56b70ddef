// The map engine's message box: a caption and a printf-formatted text shown
// with one OK button through the current Ui. Texts are Latin-1 bytes.
#pragma once

#include <string>

namespace atacor {

// Formats at most 511 characters and shows them; returns when the box closes.
void ShowError(const std::string& caption, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

}  // namespace atacor
