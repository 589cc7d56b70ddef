// The installation description file INSTALL.DAT: keyed settings for the
// installer's windows and directories, and the bracketed records (PFC, DFC,
// CFG) that the installation procedure carries out. The file is Latin-1 text;
// what in it names a file or a directory is converted to UTF-8 once, where it
// is read, and is the file system's bytes from there on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace atacor {

inline constexpr const char* kInstallFileName = "INSTALL.DAT";

// Longest setting line and longest record line read in one piece; a longer
// line is read as several pieces, each handled as a line of its own.
inline constexpr size_t kSettingLineLength = 398;
inline constexpr size_t kRecordLineLength = 199;
// Bracketed fields and copy specifications look at this many characters.
inline constexpr size_t kFieldTextLength = 200;
// Texts handed to a placeholder substitution, and its results.
inline constexpr size_t kSubstitutionInputLength = 300;
inline constexpr size_t kSubstitutionResultLength = 499;

// The limits count the characters of the file's Latin-1 text. Captions,
// titles and the medium are Latin-1; the picture and the directories are
// names (UTF-8), a leading "~" of a directory being the home directory.
struct InstallSettings {
  std::string backImage;           // BACKIMAGE, at most 260 (name)
  std::string backTitle;           // BACKTITLE, at most 100
  std::string backSubtitle;        // BACK_SUBTITLE, at most 100
  std::string mainFormCaption;     // MAIN_FORM_CAPTION, at most 100
  std::string systemDefDirectory;  // SYSTEM_DEF_DIRECTORY, at most 260 (name)
  std::string dataDefDirectory;    // DATA_DEF_DIRECTORY, at most 260 (name)
  std::string thisMedia;           // THIS_MEDIA, at most 8
  // MENU_ENTRY, at most 260 (name): the template of the menu entry written
  // for the user at the end (a desktop entry on the medium); none without it.
  std::string menuEntry;
  // DRIVE_A ... DRIVE_Z: the directory a drive letter stands for on a system
  // without drive letters; empty when the key is missing (names).
  std::array<std::string, 26> drives;
};

// One piece of a line as fgets with a buffer of atMost + 1 reads it: up to and
// including the line break, or atMost characters (a NUL byte ends the text).
// False at the end of the file.
bool ReadLinePiece(std::FILE* file, size_t atMost, std::string& piece);

// Finds the value of key: the first line (cut at its comment) that contains
// the key's text, the value behind the first separator of the rest of the line
// or else right behind the key, at most atMost characters, trimmed. Reads the
// file from its start; destination is left alone when the key is not found.
bool ReadSetting(std::FILE* file, const std::string& key, const std::string& separator,
                 std::string& destination, size_t atMost);

// All settings of an open file, and of the named file (missing values when it
// cannot be opened). A leading "~" of a proposed directory stands for home
// (the file system's bytes, as the environment gives it).
InstallSettings ReadInstallSettings(std::FILE* file, const std::string& home);
InstallSettings ReadInstallSettings(const std::string& path, const std::string& home);

// The bracketed fields of a record line: fields receives the complete ones
// (trimmed), the result is how many there are, at most count.
int SplitBracketFields(const std::string& line, std::vector<std::string>& fields, int count);

// Source, destination and options of a copy specification, separated by ";".
int SplitCopySpec(const std::string& text, std::vector<std::string>& parts, int count);

// The two directories chosen in the dialog, without a trailing backslash.
struct PlaceholderTable {
  std::string programDirectory;  // @PROGRAMM_DIRECTORY
  std::string dataDirectory;     // @DATA_DIRECTORY
};

// Substitutes the first occurrence of each placeholder where a path may hold
// it (at the end, at the start before "\", or between two "\"). No result for
// a text longer than 300 characters or a result longer than 499. The text and
// the directories are UTF-8 (a record's text converted from Latin-1), and
// the limits count characters.
std::optional<std::string> SubstitutePathPlaceholders(const std::string& text,
                                                      const PlaceholderTable& table);
// The same for configuration records: the first occurrence wherever it stands.
std::optional<std::string> SubstituteLinePlaceholders(const std::string& text,
                                                      const PlaceholderTable& table);

// "SE-WP", "SE-NP", "CL-WP" or "CL-NP".
std::string RoleCode(bool server, bool privileged);

enum class RecordKind { Other, ProgramFiles, DataFiles, Config };
// Kind of a trimmed line from its first three characters, letter case ignored.
RecordKind KindOfRecord(const std::string& line);
// Fields a record of that kind needs: 5 for copy records, 4 for CFG, 0 else.
int FieldsOfRecord(RecordKind kind);

// Whether a record of that kind is carried out by the copy pass: program
// files always, data files when the data are installed.
bool IsCopiedRecord(RecordKind kind, bool installData);

// A record of INSTALL.DAT with its fields (Latin-1, trimmed).
struct InstallRecord {
  RecordKind kind = RecordKind::Other;
  std::vector<std::string> fields;
};
// The records of a role (compared without regard to letter case), in file
// order: lines read in pieces of at most 199 characters and trimmed; records
// with fewer complete fields than their kind needs are left out. None when
// the file cannot be opened.
std::vector<InstallRecord> ReadRecords(const std::string& path, const std::string& role);

// "~" or a leading "~/" ("~\\") of a directory replaced by home (when home is
// not empty); any other text unchanged.
std::string ExpandHome(const std::string& directory, const std::string& home);

// A chosen directory as the installation writes it: "~" expanded, and a
// relative one (no leading separator or drive letter) joined to base,
// the directory the installer was started in, and normalised ("inst/../x"
// gives base/x, with "/" separators). Absolute ones are kept as written.
std::string AbsoluteDirectory(const std::string& directory, const std::string& home,
                              const std::string& base);

// A regular file (following links); special files such as pipes, which
// would block a reader, are not.
bool IsRegularFile(const std::string& path);

// A medium name that stands for a diskette: its first character is A or a.
bool IsDisketteMedium(const std::string& medium);

}  // namespace atacor
