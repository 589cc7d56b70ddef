// The configuration files an installation writes (the CFG records of
// INSTALL.DAT): their lines are gathered in record order and each file is then
// written once, through a temporary file and a rename, so that it is replaced
// whole or not at all. A full disk leaves the file as it was (or absent), and
// "@DELETE" followed by lines replaces the file by those lines in one step.
#pragma once

#include <string>
#include <vector>

namespace atacor {

class ConfigurationFiles {
 public:
  // shown is the name in messages; native the file's native path. Names and
  // lines are UTF-8.
  void Delete(const std::string& shown, const std::string& native);
  void Append(const std::string& shown, const std::string& native, const std::string& line);

  // Writes (or deletes) every file, in the order they were first named; one
  // line (UTF-8) for each file that could not be written or deleted.
  std::vector<std::string> Apply() const;

 private:
  struct File {
    std::string shown;
    std::string native;
    bool replaced = false;  // an "@DELETE" came: the old contents go
    bool written = false;   // lines came after the last "@DELETE"
    std::string lines;
  };
  File& Named(const std::string& shown, const std::string& native);
  std::vector<File> files_;
};

}  // namespace atacor
