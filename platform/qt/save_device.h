// A QIODevice over a FileSave (platform/savefile.h), for Qt writers that write
// to a device (QPdfWriter, QImageWriter): every write goes through the save,
// which keeps the first failure and its system error code, where Qt's
// painters and writers would let a failed write pass.
#pragma once

#include <QIODevice>

#include "platform/savefile.h"

namespace atacor {

class SaveDevice : public QIODevice {
 public:
  explicit SaveDevice(FileSave& save) : save_(save) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  ~SaveDevice() override { close(); }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    return save_.Write(std::string_view(data, static_cast<size_t>(size))) ? size : -1;
  }

 private:
  FileSave& save_;
};

}  // namespace atacor
