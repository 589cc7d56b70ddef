// Conversions between the engine's Latin-1 texts and Qt strings: the one
// place where the program's 8-bit texts meet Unicode on screen.
#pragma once

#include <QString>
#include <string>

namespace atacor {

inline QString FromLatin1(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string ToLatin1(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace atacor
