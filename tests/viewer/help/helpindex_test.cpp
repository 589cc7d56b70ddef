// Help index lines, the topic limit, and the help command's messages and
// choice of file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/recording_ui.h"
#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/help/helpindex.h"

namespace atacor {
namespace {

TEST(HelpIndex, ParsesLines) {
  struct Case {
    std::string line;
    bool ok;
    std::string file;
    std::string title;
  };
  const std::string longTitle(90, 'T');
  const Case cases[] = {
      {"intro.txt   Introduccion al programa", true, "intro.txt", "Introduccion al programa"},
      {"\t  a.rtf Tema uno  \r\n", true, "a.rtf", "Tema uno"},
      {"x Titulo", true, "x", "Titulo"},
      {" x Titulo", true, "x", "Titulo"},                     // leading blanks trimmed first
      {std::string(38, 'n') + " T", true, std::string(38, 'n'), "T"},  // space at character 39
      {std::string(39, 'n') + " T", false, "", ""},              // space at character 40
      {"sinespacio", false, "", ""},
      {"", false, "", ""},
      {"   \r\n", false, "", ""},
      {"f.txt " + longTitle, true, "f.txt", std::string(80, 'T')},
      {"dir\\f.rtf Tema\tcon tab", true, "dir\\f.rtf", "Tema\tcon tab"},
      {"f.txt ", false, "", ""},  // the trailing blank is trimmed away: no space left
  };
  for (const Case& c : cases) {
    HelpTopic topic;
    bool ok = ParseHelpIndexLine(c.line, topic);
    EXPECT_EQ(ok, c.ok) << c.line;
    if (ok && c.ok) {
      EXPECT_EQ(topic.fileName, c.file) << c.line;
      EXPECT_EQ(topic.title, c.title) << c.line;
    }
  }
}

std::vector<HelpTopic> ReadIndexText(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  std::vector<HelpTopic> topics = ReadHelpIndex(file);
  std::fclose(file);
  return topics;
}

TEST(HelpIndex, ReadsAtMostHundredTopicsInFileOrder) {
  std::string text = "\n\nsinespacio\n";
  for (int i = 0; i < 120; ++i) {
    const std::string n = std::to_string(i);
    text += 't';
    text += n;
    text += ".txt Tema ";
    text += n;
    text += '\n';
  }
  std::vector<HelpTopic> topics = ReadIndexText(text);
  ASSERT_EQ(topics.size(), 100u);
  EXPECT_EQ(topics.front(), (HelpTopic{"t0.txt", "Tema 0"}));
  EXPECT_EQ(topics.back(), (HelpTopic{"t99.txt", "Tema 99"}));
}

TEST(HelpIndex, LongLinesAreReadInPiecesOf99) {
  // 99 characters make the first piece; the remainder is a line of its own.
  std::string first = "a.txt " + std::string(93, 'x');  // 99 characters
  std::vector<HelpTopic> topics = ReadIndexText(first + "b.txt Segundo\n");
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].title, std::string(80, 'x'));
  EXPECT_EQ(topics[1], (HelpTopic{"b.txt", "Segundo"}));
}

TEST(HelpIndex, BinaryAndHugeIndexDoNotBreak) {
  std::string binary;
  for (int i = 0; i < 300000; ++i) binary += static_cast<char>((i * 7919) & 0xFF);
  std::vector<HelpTopic> topics = ReadIndexText(binary);
  EXPECT_LE(topics.size(), 100u);
  for (const HelpTopic& topic : topics) {
    EXPECT_GE(topic.fileName.size(), 1u);
    EXPECT_LE(topic.fileName.size(), 38u);
    EXPECT_LE(topic.title.size(), 80u);
  }
}

// Runs the test in a directory, as the viewer runs in its data directory.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~WorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

class RecordingViewer : public HelpViewer {
 public:
  void ShowHelpTopic(const RtfDocument& document) override { shown.push_back(document.Text()); }
  std::vector<std::string> shown;
};

class HelpCommand : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir.File(name), std::ios::binary) << text;
  }
  std::string Path(const std::string& name) { return dir.File(name); }

  fixtures::TempDirectory dir;
  RecordingUi ui;
  RecordingViewer viewer;
};

TEST_F(HelpCommand, MissingIndex) {
  ShowHelpIndex(Path("RuvelHelp.ind"), ui, viewer);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], (RecordedMessage{"ERROR DE AYUDA", "Archivo indice de ayuda no encontrado"}));
  EXPECT_TRUE(ui.listsShown.empty());
  EXPECT_TRUE(viewer.shown.empty());
}

TEST_F(HelpCommand, TopicsByRelativeName) {
  Write("zeta.txt", "Texto zeta\nsegunda linea");
  Write("alfa.rtf", "{\\rtf1\\ansi {\\b Alfa} en RTF\\par fin}");
  Write("RuvelHelp.ind", "zeta.txt Zeta\nalfa.rtf   alfa\nfalta.txt Falta\n");
  WorkingDirectory inDir(dir.path());

  ui.dialogReplies.push_back({1, "", 1});  // the second topic of the file
  ShowHelpIndex("RuvelHelp.ind", ui, viewer);
  ASSERT_EQ(ui.listsShown.size(), 1u);
  EXPECT_EQ(ui.listsShown[0], (std::vector<std::string>{"Zeta", "alfa", "Falta"}));
  ASSERT_EQ(viewer.shown.size(), 1u);
  EXPECT_EQ(viewer.shown[0], "Alfa en RTF\nfin");

  ui.dialogReplies.push_back({1, "", 0});
  ShowHelpIndex("RuvelHelp.ind", ui, viewer);
  ASSERT_EQ(viewer.shown.size(), 2u);
  EXPECT_EQ(viewer.shown[1], "Texto zeta\nsegunda linea");

  ui.dialogReplies.push_back({1, "", 2});
  ShowHelpIndex("RuvelHelp.ind", ui, viewer);
  EXPECT_EQ(viewer.shown.size(), 2u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], (RecordedMessage{"ERROR DE AYUDA", "Archivo de ayuda no encontrado"}));

  ui.dialogReplies.push_back({-1, "", 0});  // cancelled list: nothing more
  ShowHelpIndex("RuvelHelp.ind", ui, viewer);
  EXPECT_EQ(viewer.shown.size(), 2u);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(HelpCommand, IndexWithoutTopicsSaysSo) {
  Write("RuvelHelp.ind", "\n   \nsinespacio\n");
  ShowHelpIndex(Path("RuvelHelp.ind"), ui, viewer);
  EXPECT_TRUE(ui.listsShown.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, "ERROR DE AYUDA");
}

TEST(HelpTopic, HugeTopicIsCut) {
  fixtures::TempDirectory dir;
  std::string path = dir.File("big.txt");
  {
    std::ofstream out(path, std::ios::binary);
    std::string block(1 << 20, 'a');
    for (int i = 0; i < 6; ++i) out << block;
  }
  RtfDocument document;
  ASSERT_TRUE(LoadHelpTopic(path, document));
  EXPECT_EQ(document.Text().size(), static_cast<size_t>(kMaxHelpTopicBytes));
  EXPECT_FALSE(LoadHelpTopic(dir.File("missing.txt"), document));
}

}  // namespace
}  // namespace atacor
