// Where the report window's save dialogs start (the report as RTF, the PDF
// page, the CSV table, the printed PDF): the folder of the last file saved
// while it still exists, else the user's documents folder, else the home
// folder; never the data directory the viewer runs in, which an installed
// copy cannot write.
#pragma once

#include <string>

namespace atacor {

class SaveFolder {
 public:
  // documents and home are the user's folders (file system names; either may
  // be empty or missing). An empty result: none of them exists.
  std::string Start(const std::string& documents, const std::string& home) const;
  // A file was saved under this name: its folder is the next start.
  void Remember(const std::string& savedFile);
  const std::string& Last() const { return last_; }

 private:
  std::string last_;
};

}  // namespace atacor
