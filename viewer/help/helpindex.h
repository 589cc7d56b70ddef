// The help index "RuvelHelp.ind" and the help command built on it: the topic
// table, the topic list in the list selection dialog, and the chosen topic's
// file read as rich or plain text for the help window.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "viewer/report/rtfreader.h"

namespace atacor {

struct HelpTopic {
  std::string fileName;  // relative to the working directory, at most 38 characters
  std::string title;     // at most 80 characters, trimmed
  bool operator==(const HelpTopic&) const = default;
};

constexpr int kMaxHelpTopics = 100;
constexpr long kMaxHelpIndexBytes = 1L << 20;  // an index is read no further
// Topic files larger than this are shown up to this size.
constexpr long long kMaxHelpTopicBytes = 4 << 20;

// One index line (already cut to the reader's 99-character pieces): false when
// it names no topic.
bool ParseHelpIndexLine(std::string line, HelpTopic& topic);

// Reads topics from an open index file, at most kMaxHelpTopics, in file order.
std::vector<HelpTopic> ReadHelpIndex(std::FILE* file);

// Reads an open topic file, at most kMaxHelpTopicBytes of it: rich text when
// it starts as RTF, plain text otherwise.
RtfDocument ReadHelpTopic(std::FILE* file);

// Reads a topic file as ReadHelpTopic does. False when the file cannot be opened.
bool LoadHelpTopic(const std::string& path, RtfDocument& document);

// The help window as the help command sees it.
class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Shows the topic modally; returns when the window is closed.
  virtual void ShowHelpTopic(const RtfDocument& document) = 0;
};

// The "Ayuda" command: index, topic list ("TEMAS DE AYUDA"), topic window.
void ShowHelpIndex(const std::string& indexFileName, Ui& ui, HelpViewer& viewer);

}  // namespace atacor
