// RTF writer: escapes and tab stop, saving to the exact path without losing
// the earlier file, and the saved report read back by an independent reader.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/program_run.h"
#include "viewer/report/reportwriter.h"
#include "viewer/report/rtfreader.h"
#include "viewer/report/rtfwriter.h"

namespace atacor {
namespace {
TEST(RtfWriter, EscapesSpecialBytesAndKeepsTabStop) {
  struct Case {
    std::string text;
    std::string body;  // what must appear in the document
  };
  const Case cases[] = {
      {"a\\b", "a\\\\b"},
      {"{x}", "\\{x\\}"},
      {"\tT", "\\tab T"},
      {"m3/h\xE1", "m3/h\\'e1"},
      {"EVAPOTRANSPIRACI\xD6N", "EVAPOTRANSPIRACI\\'d6N"},
      {"bell\x07", "bell\\'07"},
      {"a\nb", "a\\par\nb"},
      {"a\r\nb", "a\\par\nb"},
  };
  for (const Case& c : cases) {
    std::string rtf = RtfFromText(c.text);
    EXPECT_NE(rtf.find(c.body), std::string::npos) << c.text << " -> " << rtf;
    for (unsigned char byte : rtf) EXPECT_LT(byte, 0x80) << "unescaped byte in " << rtf;
  }
  std::string rtf = RtfFromText("x");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\tx140"), std::string::npos);
  // A fixed-pitch font of the modern family that every word processor has
  // or maps to a fixed-pitch face: the columns stay in line.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier New;}}"), std::string::npos) << rtf;
  RtfWriterOptions withFallback;
  withFallback.fontName = "Lucida Console";
  withFallback.fallbackFontName = "Courier New";
  EXPECT_NE(RtfFromText("x", withFallback).find("Lucida Console{\\*\\falt Courier New};"), std::string::npos);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The save path is the user's: used exactly as given, through a temporary
// file renamed into place.
TEST(RtfWriter, SaveUsesThePathExactly) {
  fixtures::TempDirectory dir;
  std::ofstream(dir.File("INFORME.RTF"), std::ios::binary) << "anterior";
  std::string error;
  ASSERT_TRUE(SaveTextAsRtf(dir.File("informe.rtf"), "\nuno", {}, &error)) << error;
  ASSERT_TRUE(SaveTextAsRtf(dir.File("con\\barra.rtf"), "\ndos", {}, &error)) << error;
  EXPECT_EQ(Slurp(dir.File("INFORME.RTF")), "anterior");
  EXPECT_EQ(ReadRtf(Slurp(dir.File("informe.rtf"))).Text(), "\nuno");
  EXPECT_EQ(ReadRtf(Slurp(dir.File("con\\barra.rtf"))).Text(), "\ndos");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"INFORME.RTF", "con\\barra.rtf", "informe.rtf"}));
  // Saving again replaces the file.
  ASSERT_TRUE(SaveTextAsRtf(dir.File("informe.rtf"), "\ntres", {}, &error)) << error;
  EXPECT_EQ(ReadRtf(Slurp(dir.File("informe.rtf"))).Text(), "\ntres");
  EXPECT_EQ(Names(dir.path()).size(), 3u);
}

// A save that cannot be completed says why, leaves the earlier file as it
// was and no temporary file behind: a missing directory, a name that is a
// directory, and a write cut short (a file size limit stands in for a full
// disk; it holds for root too).
TEST(RtfWriter, FailedSaveKeepsTheEarlierFile) {
  fixtures::TempDirectory dir;
  const std::string earlier = dir.File("informe.rtf");
  std::ofstream(earlier, std::ios::binary) << "anterior";
  std::filesystem::create_directory(dir.File("carpeta"));
  std::string error;
  EXPECT_FALSE(SaveTextAsRtf(dir.File("falta/informe.rtf"), "x", {}, &error));
  EXPECT_EQ(error, "No existe el archivo o el directorio") << "in the users' language";
  error.clear();
  EXPECT_FALSE(SaveTextAsRtf(dir.File("carpeta"), "x", {}, &error));
  EXPECT_EQ(error, "Es un directorio");
  EXPECT_FALSE(SaveTextAsRtf("", "x", {}, &error));

  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 64;
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  error.clear();
  const bool saved = SaveTextAsRtf(earlier, std::string(4000, 'x'), {}, &error);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp(earlier), "anterior");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"carpeta", "informe.rtf"}));
}

TEST(RtfWriter, RoundTripsThroughReader) {
  const std::string text = "\n\t\tINFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL\n\n\nComuna:  {Arica} \\ \xE1\xE9";
  RtfDocument document = ReadRtf(RtfFromText(text));
  EXPECT_EQ(document.Text(), text);
}

std::string RunCommand(const std::string& command) { return fixtures::RunCommand(command).out; }

// unrtf's HTML as lines of UTF-8 text: <br> ends a line, other tags and the
// raw line ends of the HTML source vanish, entities are decoded (&nbsp; is a blank).
std::vector<std::string> HtmlLines(const std::string& html) {
  size_t start = html.find("-->");  // the translator's comment ends the preamble
  std::string text;
  for (size_t i = start == std::string::npos ? 0 : start + 3; i < html.size(); ++i) {
    char c = html[i];
    if (c == '<') {
      size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string tag = html.substr(i + 1, end - i - 1);
      if (tag == "br") text += '\n';
      i = end;
    } else if (c == '&') {
      size_t end = html.find(';', i);
      std::string entity = html.substr(i + 1, end - i - 1);
      if (entity == "nbsp") text += ' ';
      else if (entity == "amp") text += '&';
      else if (entity == "lt") text += '<';
      else if (entity == "gt") text += '>';
      else if (entity == "aacute") text += "\xC3\xA1";
      else if (entity == "Ouml") text += "\xC3\x96";
      else if (entity == "oacute") text += "\xC3\xB3";
      else text += "&" + entity + ";";
      i = end;
    } else if (c != '\n' && c != '\r') {
      text += c;
    }
  }
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

using fixtures::Words;

TEST(RtfWriter, IndependentReaderSeesTheSameLines) {
  if (RunCommand("command -v unrtf").empty()) GTEST_SKIP() << "unrtf is not installed";
  fixtures::TempDirectory dir;
  std::string path = dir.File("informe.rtf");
  // Latin-1 report text as the window would hold it.
  TextReport report;
  report.ReportAddTitle("INFORME DE EVAPOTRANSPIRACI\xD6N POTENCIAL");
  report.ReportAddBlank();
  report.ReportAddLine("Comuna:  ARICA");
  report.ReportAddLine("Mes            [mm]            [m3/h\xE1]");
  report.ReportAddLine("Enero           135               1350");
  report.ReportAddLine("Evapotranspiraci\xF3n {anual} \\ 50%");
  ASSERT_TRUE(SaveTextAsRtf(path, report.text));

  std::vector<std::string> read = HtmlLines(RunCommand("unrtf --html '" + path + "' 2>/dev/null"));
  const std::vector<std::string> expected = {
      "",
      "\t\tINFORME DE EVAPOTRANSPIRACI\xC3\x96N POTENCIAL",
      "",
      "Comuna:  ARICA",
      "Mes            [mm]            [m3/h\xC3\xA1]",
      "Enero           135               1350",
      "Evapotranspiraci\xC3\xB3n {anual} \\ 50%",
  };
  ASSERT_EQ(read.size(), expected.size()) << RunCommand("unrtf --html '" + path + "'");
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Words(read[i]), Words(expected[i])) << "line " << i + 1;
  // The title keeps its two tabs: unrtf writes each as a run of blanks.
  EXPECT_EQ(read[1].rfind("        ", 0), 0u) << read[1];
}

}  // namespace
}  // namespace atacor
