// The installation procedure: the copy records of INSTALL.DAT for the chosen
// role (program files, and data files on request), the diskette prompts, the
// copy log and the configuration records. It reaches the user through Ui and
// the dialog through InstallerView, the file system through platform/.
//
// System paths are written as INSTALL.DAT writes them: backslashes (or
// slashes) separate components, which match existing entries without regard
// to letter case. A drive letter "X:" stands for the directory of the setting
// DRIVE_X; without that setting the drive of the record's source and "A:" are
// the installer's current directory, and any other drive is not available.
// A leading "~" is the home directory; absolute POSIX paths work as they are.
//
// Names of files and directories are the file system's bytes (UTF-8) all the
// way: the chosen directories, the records' paths (converted from INSTALL.DAT's
// Latin-1 where they are read), the entries found, the copy log, the lines
// written into configuration files and the failures. Descriptions, captions
// and questions stay Latin-1.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "installer/installdat.h"
#include "platform/ui.h"

namespace atacor {

inline constexpr const char* kCopyLogName = "COPYLOG.TXT";

// The parts of the dialog the procedure uses.
class InstallerView {
 public:
  virtual ~InstallerView() = default;
  // The action field: enabled, emptied, then the record's description.
  virtual void ShowAction(const std::string& description) = 0;
  // One blank after the description, then the field is disabled.
  virtual void EndAction() = 0;
  // The end of the installation closes the dialog.
  virtual void CloseDialog() = 0;
  // Called after the data question and after every file copied, so that a
  // window can redraw (the closed question box, the action field) while a
  // long copy runs.
  virtual void KeepResponsive() {}
};

// Options of one copy record.
struct CopyOptions {
  bool recurse = false;      // /S
  bool overwrite = false;    // /O
  bool hidden = false;       // /H
  bool log = false;          // /L or /nL
  bool newLog = false;       // /nL
  bool archiveOnly = false;  // /-R
  bool unpack = false;       // /U
  bool run = false;          // /X
};
CopyOptions ReadCopyOptions(const std::string& text);
// The options text handed to subdirectories: logging, but no new log.
std::string OptionsForSubdirectories(const CopyOptions& options);

// A file name pattern with "*" and "?" ("?" is one UTF-8 character), letter
// case (a to z) ignored; "*.*" also matches names without an extension.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// Directory part of a system path, up to and including its last separator
// (or its drive "X:"), and the name behind it. A path ending in "\." has the
// directory before the dot and the name ".", which matches no file.
void SplitSystemPath(const std::string& path, std::string& directory, std::string& name);

class Installation {
 public:
  Installation(InstallSettings settings, Ui& ui, InstallerView* view = nullptr,
               std::string home = {});

  // The dialog's state.
  std::string programDirectory;  // without a trailing backslash
  std::string dataDirectory;     // without a trailing backslash
  // Relative directories are taken from here (the directory the installer
  // was started in; the current directory when the installation is made).
  std::string launchDirectory;
  // Where the menu entry goes (the user's applications directory, from the
  // environment and home when the installation is made).
  std::string applicationsDirectory;
  bool server = false;
  bool privileged = false;
  std::string currentMedium;  // starts as the THIS_MEDIA setting

  // Whether failures are also written to stderr as they happen.
  bool echoFailures = true;

  const InstallSettings& Settings() const { return settings_; }

  // The whole procedure, from the data question to closing the dialog. When
  // the directories cannot be installed into (CheckDirectories), it says so
  // and stops before anything is copied, leaving the dialog open: false.
  bool RunInstallation();
  // What keeps the records of this installation from being carried out, one
  // line each (UTF-8), found before anything is copied: a destination whose
  // parent neither exists nor is made by an earlier record (only one level of
  // a directory is created), the directory of a configuration file that
  // will not be there, and directories this user cannot write in.
  std::vector<std::string> CheckDirectories(bool installData) const;
  void CopyPass(bool installData);
  void ConfigPass();
  // The user's menu entry for the installed program (MENU_ENTRY), after the
  // configuration records.
  void WriteMenuEntry();
  void CopyFiles(const std::string& source, const std::string& destination,
                 const std::string& options);
  // The text of the box at the end (UTF-8): the failures, one a line (the
  // first ten), then where the programs, the data and the copy log are.
  std::string Summary(bool installData) const;

  // The native path of a system path, or none when its drive stands for no
  // directory. mediumDrive is the drive letter of the record's source (0: none).
  std::optional<std::string> NativePath(const std::string& path, char mediumDrive = 0) const;

  // Everything that failed so far, one line each (UTF-8).
  const std::vector<std::string>& Failures() const { return failures_; }
  // What did not go as it should but is no failed operation of the
  // installation (the copy log that could not be written), UTF-8.
  const std::vector<std::string>& Notes() const { return notes_; }

  // The copy log: COPYLOG.TXT in the current directory, or, when that
  // directory cannot be written (a read-only medium), in the program
  // directory, where it stays as the log of what was installed. Decided at
  // its first use; empty until then.
  const std::string& CopyLogPath() const { return logPath_; }

 private:
  struct RecordContext;
  // The directories as they are substituted: a typed "~" is the home
  // directory and a relative directory is made absolute, so that
  // configuration lines name the real place.
  PlaceholderTable Table() const {
    return {AbsoluteDirectory(programDirectory, home_, launchDirectory),
            AbsoluteDirectory(dataDirectory, home_, launchDirectory)};
  }
  void Fail(const std::string& text);
  void Note(const std::string& text);
  const std::string& LogPath();
  void CopyTree(RecordContext& record, const std::string& source, const std::string& destination,
                const std::string& options, int depth);
  void CopyOneFile(RecordContext& record, const CopyOptions& options, const std::string& sourceFile,
                   const std::string& destinationFile, const std::string& nativeDirectory);
  // The copy log's lines are gathered while the files are copied and the
  // log is saved once, at the end of the copy pass (whole or not at all).
  void AppendLogLine(const std::string& source, const std::string& destination);
  void SaveLog();
  // Temporaries that an interrupted installation left in a directory this
  // one writes into are removed, once per directory.
  void RemoveStaleTemporariesOnce(const std::string& nativeDirectory);

  InstallSettings settings_;
  Ui& ui_;
  InstallerView* view_;
  std::string home_;
  std::vector<std::string> failures_;
  std::vector<std::string> notes_;
  std::set<std::string> cleaned_;
  std::string logPath_;
  std::string menuEntryPath_;
  bool logWritten_ = false;
  std::string logLines_;      // gathered since the pass began, or since a new log
  bool logRestarts_ = false;  // a new log was asked for: the earlier one goes
};

}  // namespace atacor
