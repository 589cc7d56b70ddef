// Where the viewer and atacor-cli find their data. The working directory comes
// first; when it holds no data, the data-location setting beside the program
// ("atacor.conf", written by the installation medium), the user's data
// directory and the system's data directories are tried in that order, and the
// first that holds data becomes the working directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace atacor {

// Name of the setting file beside the executables, and its key.
inline constexpr const char* kSettingFileName = "atacor.conf";
inline constexpr const char* kDataDirectoryKey = "DATA_DIRECTORY";
inline constexpr const char* kNoDataCaption = "DATOS NO ENCONTRADOS";

// True when the directory holds data: the zone table "evapo.txt", the comuna
// table "Comunas.txt", the raster "MODETP.tif" or the "REGIONES" directory,
// matched without regard to letter case.
bool HoldsData(const std::string& directory);

// The value of the last DATA_DIRECTORY= line of a setting file; empty when the
// file is missing, not a regular file, larger than 1 MiB or has no such line
// (a last line with an empty value also means none). Backslashes become separators; a relative
// value is taken relative to the setting file's directory.
std::string ReadDataDirectorySetting(const std::string& settingFile);
// The value of the last DATA_DIRECTORY= line of a setting file's text, as
// written (empty when none); lines over 8192 bytes are skipped.
std::string LastDataDirectoryValue(std::string_view text);

// Everything the lookup depends on, so that tests can describe a machine.
struct DataSearch {
  std::string workingDirectory;  // absolute
  std::string programDirectory;  // directory of the running executable; empty when unknown
  std::string xdgDataHome;       // $XDG_DATA_HOME as set (empty when unset)
  std::string home;              // $HOME
  std::vector<std::string> systemDirectories;  // tried last, in order
};

// The search of this process: its working directory, the directory of its
// executable, its environment, then <program>/../share/atacor/data and
// /usr/share/atacor/data.
DataSearch SearchOfThisProcess();

enum class DataPlace { WorkingDirectory, Setting, UserData, System };

struct LookedAt {
  DataPlace place;
  std::string directory;
};

struct DataLookup {
  std::string directory;         // the first that holds data; empty when none
  std::vector<LookedAt> looked;  // every directory tried, in order
};

DataLookup FindDataDirectory(const DataSearch& search);

// The one message shown when no directory holds data: where the programs
// looked and how to point them at a data directory. UTF-8 text: it names
// directories, whose names are the file system's bytes.
std::string NoDataMessage(const DataLookup& lookup, const DataSearch& search);

// Finds the data and makes its directory the working directory. When none
// holds data (or it cannot be entered), shows one message through ui and
// returns false, leaving the working directory as it was.
bool EnterDataDirectory(const DataSearch& search, Ui& ui);

}  // namespace atacor
