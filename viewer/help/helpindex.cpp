// Help index reading and the help command.
#include "viewer/help/helpindex.h"

#include <cstring>

#include "common/texttools.h"
#include "platform/files.h"

namespace atacor {

namespace {
constexpr int kIndexPiece = 99;  // characters per read, as the index reader takes them
constexpr size_t kMaxFileName = 38;
constexpr size_t kMaxTitle = 80;
const char kHelpCaption[] = "ERROR DE AYUDA";
}  // namespace

bool ParseHelpIndexLine(std::string line, HelpTopic& topic) {
  Trim(line);
  // The name ends at the first space among the line's characters 2 to 39.
  size_t limit = std::min(line.size(), kMaxFileName + 1);
  size_t space = std::string::npos;
  for (size_t p = 1; p < limit; ++p) {
    if (line[p] == ' ') {
      space = p;
      break;
    }
  }
  if (space == std::string::npos) return false;
  topic.fileName = line.substr(0, space);
  size_t titleStart = line.find_first_not_of(' ', space);
  topic.title = titleStart == std::string::npos ? std::string() : line.substr(titleStart, kMaxTitle);
  Trim(topic.title);
  return true;
}

std::vector<HelpTopic> ReadHelpIndex(std::FILE* file) {
  std::vector<HelpTopic> topics;
  char buffer[kIndexPiece + 1];
  while (static_cast<int>(topics.size()) < kMaxHelpTopics && std::ftell(file) < kMaxHelpIndexBytes &&
         std::fgets(buffer, sizeof buffer, file)) {
    HelpTopic topic;
    if (ParseHelpIndexLine(std::string(buffer, std::strlen(buffer)), topic)) topics.push_back(std::move(topic));
  }
  return topics;
}

RtfDocument ReadHelpTopic(std::FILE* file) {
  std::string data;
  char buffer[65536];
  size_t got;
  while (static_cast<long long>(data.size()) < kMaxHelpTopicBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    data.append(buffer, got);
  if (static_cast<long long>(data.size()) > kMaxHelpTopicBytes) data.resize(kMaxHelpTopicBytes);
  return LooksLikeRtf(data) ? ReadRtf(data) : PlainTextDocument(data);
}

bool LoadHelpTopic(const std::string& path, RtfDocument& document) {
  FilePtr file = OpenFile(path, "rb");
  if (!file) return false;
  document = ReadHelpTopic(file.get());
  return true;
}

void ShowHelpIndex(const std::string& indexFileName, Ui& ui, HelpViewer& viewer) {
  FilePtr file = OpenFile(indexFileName, "r");
  if (!file) {
    ui.ShowMessage(kHelpCaption, "Archivo indice de ayuda no encontrado");
    return;
  }
  std::vector<HelpTopic> topics = ReadHelpIndex(file.get());
  file.reset();
  if (topics.empty()) {
    // An index without topics would offer an empty list.
    ui.ShowMessage(kHelpCaption, "Archivo \xEDndice de ayuda sin temas");
    return;
  }
  std::vector<std::string> titles;
  for (const HelpTopic& topic : topics) titles.push_back(topic.title);
  int chosen = -1;
  if (ui.ChooseFromList("TEMAS DE AYUDA", titles, chosen) != 1 || chosen < 0 ||
      chosen >= static_cast<int>(topics.size()))
    return;
  const std::string& fileName = topics[chosen].fileName;
  RtfDocument document;
  if (!PathExists(fileName) || IsDirectory(fileName) || !LoadHelpTopic(fileName, document)) {
    ui.ShowMessage(kHelpCaption, "Archivo de ayuda no encontrado");
    return;
  }
  viewer.ShowHelpTopic(document);
}

}  // namespace atacor
