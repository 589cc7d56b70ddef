// Checking the directories of an installation before anything is copied.
#include <filesystem>
#include <set>
#include <system_error>

#include "common/encoding.h"
#include "installer/dialogrules.h"
#include "installer/procedure.h"
#include "platform/fileops.h"
#include "platform/files.h"

namespace atacor {

namespace {

std::string Parent(const std::string& native) {
  std::string parent = std::filesystem::path(native).parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

}  // namespace

std::vector<std::string> Installation::CheckDirectories(bool installData) const {
  std::vector<std::string> problems;
  std::set<std::string> created;  // directories the records before this one create
  std::set<std::string> reported;
  auto exists = [&](const std::string& directory) { return created.count(directory) || IsRealDirectory(directory); };
  auto problem = [&](const std::string& directory, const std::string& text) {
    if (reported.insert(directory).second) problems.push_back(text);
  };
  // A directory that is there or made by an earlier record must be writable.
  auto writable = [&](const std::string& directory, const std::string& purpose) {
    if (!created.count(directory) && !CanWriteInDirectory(directory)) {
      problem(directory, "no se puede escribir en el directorio " + directory + purpose);
    }
  };
  // A destination that is not there must have its parent, as only one level
  // of a directory is created.
  auto copyInto = [&](const std::string& directory) {
    if (exists(directory)) return writable(directory, "");
    const std::string parent = Parent(directory);
    if (!exists(parent)) {
      return problem(parent, "no existe el directorio " + parent + ", en el que se crear\xC3\xAD" "a " + directory);
    }
    writable(parent, " para crear " + directory);
    created.insert(directory);
  };
  const PlaceholderTable table = Table();
  std::vector<std::string> parts;
  const std::vector<InstallRecord> records = ReadRecords(kInstallFileName, RoleCode(server, privileged));
  // The copies come first, then the configuration files (the two passes).
  for (const InstallRecord& record : records) {
    if (!IsCopiedRecord(record.kind, installData) || SplitCopySpec(record.fields[4], parts, 3) < 2) continue;
    auto destination = SubstitutePathPlaceholders(Latin1ToUtf8(parts[1]), table);
    if (!destination) continue;
    std::string directory, unused;
    SplitSystemPath(*destination, directory, unused);
    auto native = NativePath(WithoutOneTrailingSeparator(directory));
    if (native && !native->empty()) copyInto(*native);
  }
  for (const InstallRecord& record : records) {
    if (record.kind != RecordKind::Config) continue;
    auto path = SubstituteLinePlaceholders(Latin1ToUtf8(record.fields[2]), table);
    auto native = path ? NativePath(*path) : std::nullopt;
    if (!native) continue;
    const std::string directory = Parent(*native);
    if (!exists(directory)) {
      problem(directory, "no existe el directorio " + directory + ", en el que se escribir\xC3\xAD" "a " + *native);
    } else {
      writable(directory, "");
    }
  }
  return problems;
}

}  // namespace atacor
