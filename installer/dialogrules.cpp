// Directory and enabling rules of the installer dialog.
#include "installer/dialogrules.h"

#include "installer/procedure.h"

namespace atacor {

std::string WithoutOneTrailingSeparator(const std::string& directory) {
  if (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) {
    return directory.substr(0, directory.size() - 1);
  }
  return directory;
}

RefreshedState RefreshDirectories(const std::string& programEdit, const std::string& dataEdit,
                                  const std::string& programDirectory, bool server) {
  RefreshedState state;
  state.dataEdit = server ? programEdit : dataEdit;
  state.dataDirectory = state.dataEdit;
  state.dataControlsEnabled = !server;
  state.continueEnabled = !state.dataDirectory.empty() && !programDirectory.empty();
  state.dataDirectory = WithoutOneTrailingSeparator(state.dataDirectory);
  state.programDirectory = WithoutOneTrailingSeparator(programDirectory);
  return state;
}

std::string BrowserDirectoryFor(const std::string& directory) {
  std::string parent, name;
  SplitSystemPath(directory, parent, name);
  if (parent.size() > 1 && !(parent.size() == 3 && parent[1] == ':')) {
    parent = WithoutOneTrailingSeparator(parent);
  }
  return parent;
}

}  // namespace atacor
