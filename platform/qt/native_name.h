// Names of files and directories between the file system and Qt strings: the
// file system's bytes (UTF-8 on Linux), never Latin-1 text.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

namespace atacor {

inline QString FromNativeName(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

inline std::string ToNativeName(const QString& name) {
  QByteArray bytes = QFile::encodeName(name);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace atacor
