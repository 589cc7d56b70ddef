// The unattended installation: options, the dialog's directory rules, and a
// Ui that writes every box to stderr.
#include "installer/unattended.h"

#include <cstdio>

#include "installer/dialogrules.h"
#include "installer/installdat.h"
#include "installer/procedure.h"
#include "platform/files.h"
#include "platform/stderr_ui.h"

namespace atacor {

namespace {

// Boxes to stderr, the data question answered as the options say.
class UnattendedUi : public StderrUi {
 public:
  explicit UnattendedUi(bool installData) : installData_(installData) {}
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    ShowMessage(caption, text);
    return installData_;
  }

 private:
  bool installData_;
};

}  // namespace

bool ParseUnattendedOptions(const std::vector<std::string>& arguments, UnattendedOptions& options,
                            std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--unattended") continue;
    if (a == "--server") {
      options.server = true;
    } else if (a == "--privileged") {
      options.privileged = true;
    } else if (a == "--no-data") {
      options.noData = true;
    } else if (a == "--program" || a == "--data") {
      if (i + 1 >= arguments.size()) {
        error = a + " needs a directory";
        return false;
      }
      // A name: the bytes as given, whatever characters they hold.
      (a == "--program" ? options.program : options.data) = arguments[++i];
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

UnattendedDirectories DirectoriesFor(const UnattendedOptions& options,
                                     const std::string& proposedProgram,
                                     const std::string& proposedData) {
  // The program directory is the proposed one, or empty without it; the edit
  // shows its design text then, which is what a server's data edit copies.
  std::string programEdit = proposedProgram.size() > 1 ? proposedProgram : kDirectoryEditDesignText;
  std::string program = proposedProgram.size() > 1 ? proposedProgram : std::string();
  if (options.program) programEdit = program = *options.program;
  std::string dataEdit = proposedData.size() > 1 ? proposedData : kDirectoryEditDesignText;
  if (options.data) dataEdit = *options.data;
  RefreshedState state = RefreshDirectories(programEdit, dataEdit, program, options.server);
  return {state.programDirectory, state.dataDirectory};
}

int RunUnattended(const UnattendedOptions& options, const std::string& home,
                  const std::string& launchDirectory) {
  if (!IsRegularFile(kInstallFileName)) {
    std::fprintf(stderr, "atacor-install: no %s in the current directory\n", kInstallFileName);
    return 2;
  }
  InstallSettings settings = ReadInstallSettings(kInstallFileName, home);
  if (options.server && options.data) {
    std::fprintf(stderr, "atacor-install: --data is ignored for a server (the data go to the program directory)\n");
  }
  UnattendedDirectories directories = DirectoriesFor(options, settings.systemDefDirectory,
                                                     settings.dataDefDirectory);
  if (directories.program.empty()) {
    std::fprintf(stderr, "atacor-install: no program directory (--program DIR or SYSTEM_DEF_DIRECTORY)\n");
    return 2;
  }
  if (directories.data.empty()) {
    std::fprintf(stderr, "atacor-install: no data directory (--data DIR or DATA_DEF_DIRECTORY)\n");
    return 2;
  }
  UnattendedUi ui(!options.noData);
  Installation installation(settings, ui, nullptr, home);
  installation.launchDirectory = launchDirectory;
  installation.server = options.server;
  installation.privileged = options.privileged;
  installation.programDirectory = directories.program;
  installation.dataDirectory = directories.data;
  if (!installation.RunInstallation()) return 2;
  return installation.Failures().empty() ? 0 : 1;
}

}  // namespace atacor
