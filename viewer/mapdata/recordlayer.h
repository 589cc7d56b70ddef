// RecordLayer: what the three layer kinds share. A layer is its main file
// (<Directory>\<Name>.<extension>), read by the common loading procedure
// (version test, header of the layer's kind within the capacity, records
// until a short read or the capacity), the records kept in memory in file
// order, and whether it is open. Arcs, annotations and points derive from it
// with their record type and what they add (the arcs' vertex file).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "viewer/mapdata/maptools.h"

namespace atacor {

template <typename Record>
class RecordLayer {
 public:
  bool IsOpen() const { return isOpen_; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  const Record& Item(int index) const { return records_[static_cast<size_t>(index)]; }
  const std::string& Directory() const { return directory_; }
  const std::string& Name() const { return name_; }
  // The main file.
  const std::string& Path() const { return path_; }
  void CloseFiles() { isOpen_ = false; }

 protected:
  RecordLayer(const std::string& directory, const std::string& name, const char* extension, int capacity)
      : directory_(directory),
        name_(name),
        path_(JoinPath(directory, name + "." + extension)),
        capacity_(std::max(0, capacity)) {}

  // The main file opened for loading: null, the layer staying closed, when
  // there is none (without a message) or it cannot be read (with a message
  // that says why).
  FilePtr OpenMainFile() const { return OpenLayerFileForLoading(name_, path_); }

  // The first step of loading, over the open main file (null when it could
  // not be opened): false (the layer stays closed, after the version
  // messages) when its version is refused; otherwise version receives it.
  bool CheckVersion(std::FILE* main, int& version) const { return CheckLayerVersion(name_, main, version); }

  // The rest: checks the main file's header and reads its records.
  // read(bytes, record) fills a fresh record from recordSize bytes and returns
  // true, or returns false to refuse it (deleted or unusable): the next record
  // then takes its place. False, the layer closed, when the header is short,
  // of another kind or over the capacity; otherwise the layer is open.
  template <typename Read>
  bool ReadRecords(std::FILE* main, int version, int32_t kind, int recordSize, Read read) {
    if (!StartLayerRecords(name_, main, version, kind, capacity_)) return false;
    records_.clear();
    count_ = ReadLayerRecords(main, recordSize, capacity_, [&](const uint8_t* bytes, int) {
      Record record{};
      if (!read(bytes, record)) return false;
      records_.push_back(record);
      return true;
    });
    isOpen_ = true;
    return true;
  }

  std::string directory_;
  std::string name_;
  std::string path_;
  int capacity_;
  bool isOpen_ = false;
  int count_ = 0;
  std::vector<Record> records_;  // the records read, at most capacity_
};

}  // namespace atacor
