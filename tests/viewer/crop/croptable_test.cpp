// The crop table "cultivos.txt": what a good table holds, that every bad line
// is named with its number and leaves no table, the file's limits and
// messages, and the table shipped with the data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/crop/crop_table_text.h"
#include "viewer/crop/croptable.h"

namespace atacor {
namespace {

using fixtures::TempDirectory;
using formats::WriteBytes;
using testing::SmallCropTable;

TEST(CropTable, ReadsCropsAndMethodsWithLatin1NamesInAnyCase) {
  CropTable table;
  const std::vector<CropTableProblem> problems = ParseCropTable(SmallCropTable(), table);
  ASSERT_TRUE(problems.empty()) << problems.front().line << ": " << problems.front().text;
  ASSERT_EQ(table.crops.size(), 3u);
  ASSERT_EQ(table.methods.size(), 2u);

  const Crop& vid = table.crops[0];
  EXPECT_EQ(vid.name, "vid de mesa");
  EXPECT_DOUBLE_EQ(vid.kcIni, 0.30);
  EXPECT_DOUBLE_EQ(vid.kcMid, 0.85);
  EXPECT_DOUBLE_EQ(vid.kcEnd, 0.45);
  EXPECT_EQ(vid.stageDays, (std::array<int, 4>{20, 50, 75, 60}));
  EXPECT_EQ(vid.SeasonDays(), 205);
  EXPECT_EQ(vid.seasonStart.day, 1);
  EXPECT_EQ(vid.seasonStart.month, 9);
  EXPECT_DOUBLE_EQ(vid.kcOutside, 0.15);
  EXPECT_EQ(vid.method, "goteo");  // the comment after it is not part of the field
  EXPECT_EQ(vid.line, 3);
  EXPECT_EQ(table.crops[1].name, "ma\xEDz");  // the line ended in CR LF
  EXPECT_EQ(table.crops[1].method, "surcos");
  EXPECT_EQ(table.crops[2].name, "tomate");
  EXPECT_DOUBLE_EQ(table.methods[0].efficiency, 0.90);
  EXPECT_EQ(table.methods[1].name, "surcos");  // "RIEGO" in capitals, no line end at the end of the file
  EXPECT_EQ(table.methods[1].line, 7);

  // Names compare without letter case, accents or blanks at either end.
  for (const char* name : {"ma\xEDz", "MAIZ", "Ma\xCDz", " maiz ", "maiz"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.FindCrop(name), &table.crops[1]);
  }
  EXPECT_EQ(table.FindCrop("VID DE MESA"), &table.crops[0]);
  EXPECT_EQ(table.FindCrop("vid"), nullptr);
  EXPECT_EQ(table.FindCrop(""), nullptr);
  EXPECT_EQ(table.FindMethod("GOTEO"), &table.methods[0]);
  EXPECT_EQ(table.FindMethod("pivote"), nullptr);
}

// One line of the small table replaced by a bad one (the small table holds
// seven lines; the bad line goes in as line 8, or replaces one).
TEST(CropTable, EveryKindOfBadLineIsNamedWithItsNumberAndLeavesNoTable) {
  struct Case {
    const char* what;
    std::string line;
    const char* says;
  };
  const std::string longName(41, 'x');
  const Case cases[] = {
      {"a missing column", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;01/10;0", "faltan columnas: hay 11 de 12"},
      {"one column too many", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;01/10;0;goteo;x", "sobran columnas: hay 13 de 12"},
      {"a method line without its efficiency", "riego;pivote", "faltan columnas: hay 2 de 3"},
      {"Kc mid above 2", "cultivo;papa;0.5;2.5;0.75;30;35;50;30;01/10;0;goteo", "Kc med \xAB" "2.5\xBB fuera de 0 a 2"},
      {"Kc ini below 0", "cultivo;papa;-0.1;1.15;0.75;30;35;50;30;01/10;0;goteo", "Kc ini \xAB-0.1\xBB fuera de 0 a 2"},
      {"Kc end with a decimal comma", "cultivo;papa;0.5;1.15;0,75;30;35;50;30;01/10;0;goteo",
       "Kc fin \xAB" "0,75\xBB no es un n\xFAmero"},
      {"Kc outside the season not a number", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;01/10;nada;goteo",
       "Kc fuera de temporada \xABnada\xBB no es un n\xFAmero"},
      {"stages longer than a year", "cultivo;papa;0.5;1.15;0.75;100;100;100;100;01/10;0;goteo",
       "las etapas suman 400 d\xED" "as"},
      {"no stage at all", "cultivo;papa;0.5;1.15;0.75;0;0;0;0;01/10;0;goteo", "las etapas suman 0 d\xED" "as"},
      {"a negative stage", "cultivo;papa;0.5;1.15;0.75;30;-5;50;30;01/10;0;goteo",
       "etapa de desarrollo \xAB-5\xBB no es un n\xFAmero de d\xED" "as"},
      {"a stage in fractions of a day", "cultivo;papa;0.5;1.15;0.75;30;35;50.5;30;01/10;0;goteo",
       "etapa media \xAB" "50.5\xBB"},
      {"a start that is no day of the year", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;31/02;0;goteo",
       "inicio \xAB" "31/02\xBB no es un d\xED" "a del a\xF1o"},
      {"an accent saved as UTF-8", "cultivo;ma\xC3\xADz dulce;0.3;1.15;1.05;20;25;25;10;01/11;0;goteo",
       "escrito en UTF-8: guarde cultivos.txt en Latin-1"},
      {"a method name saved as UTF-8", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;01/10;0;aspersi\xC3\xB3n",
       "m\xE9todo de riego \xAB" "aspersi\xC3\xB3n\xBB escrito en UTF-8"},
      {"a method the table does not list", "cultivo;papa;0.5;1.15;0.75;30;35;50;30;01/10;0;pivote",
       "m\xE9todo de riego \xABpivote\xBB sin l\xEDnea riego"},
      {"a crop named twice", "cultivo; MAIZ ;0.3;1.2;0.35;30;40;50;30;15/10;0;surcos",
       "el cultivo \xAB" "MAIZ\xBB ya est\xE1 en la l\xEDnea 4"},
      {"a method named twice", "riego;Goteo;0.8", "el m\xE9todo \xABGoteo\xBB ya est\xE1 en la l\xEDnea 6"},
      {"an efficiency in percent", "riego;pivote;85", "eficiencia \xAB" "85\xBB fuera de 0 a 1"},
      {"an efficiency of 0", "riego;pivote;0", "eficiencia \xAB" "0\xBB fuera de 0 a 1"},
      {"an unknown kind of line", "cultivos;papa;0.5", "tipo de l\xEDnea \xAB" "cultivos\xBB desconocido"},
      {"an empty name", "cultivo; ;0.5;1.15;0.75;30;35;50;30;01/10;0;goteo", "nombre vac\xEDo"},
      {"a name too long", "cultivo;" + longName + ";0.5;1.15;0.75;30;35;50;30;01/10;0;goteo", "de m\xE1s de 40 caracteres"},
      {"a control byte in a name", "cultivo;pa\x01pa;0.5;1.15;0.75;30;35;50;30;01/10;0;goteo",
       "\xABpa?pa\xBB con un car\xE1" "cter de control"},
      {"a NUL byte", std::string("cultivo;pa\0pa;0.5", 17), "byte nulo"},
      {"a line too long", "# " + std::string(1000, '-'), "l\xEDnea de m\xE1s de 1000 caracteres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CropTable table;
    const std::vector<CropTableProblem> problems = ParseCropTable(SmallCropTable() + "\n" + c.line + "\n", table);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 8);
    EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << problems[0].text;
    EXPECT_TRUE(table.crops.empty());
    EXPECT_TRUE(table.methods.empty());
  }
}

TEST(CropTable, EveryBadLineIsNamedInOrderAndTheMessageListsTheFirstFew) {
  std::string text = SmallCropTable() + "\n";
  for (int i = 0; i < 8; ++i) text += "cultivo;papa" + std::to_string(i) + ";9;1;1;1;1;1;1;01/01;0;goteo\n";
  CropTable table;
  const std::vector<CropTableProblem> problems = ParseCropTable(text, table);
  ASSERT_EQ(problems.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(problems[static_cast<size_t>(i)].line, 8 + i);
  const std::string message = CropTableMessage(problems);
  EXPECT_EQ(message.find("cultivos.txt, l\xEDnea 8: Kc ini \xAB" "9\xBB fuera de 0 a 2.\n"), 0u) << message;
  EXPECT_NE(message.find("l\xEDnea 13:"), std::string::npos);
  EXPECT_EQ(message.find("l\xEDnea 14:"), std::string::npos);
  EXPECT_NE(message.find("(y 2 l\xEDneas m\xE1s con errores)\n"), std::string::npos);
  EXPECT_NE(message.find("La tabla de cultivos no se usa"), std::string::npos);
}

TEST(CropTable, ATableWithoutCropsOrTooLargeIsAProblemOfTheWholeFile) {
  const std::string tooLarge = "# " + std::string(kMaxCropTableBytes, 'x');
  for (const std::string& text : {std::string(), std::string("# solo comentarios\n\n"), std::string("riego;goteo;0.9\n"),
                                  tooLarge}) {
    CropTable table;
    const std::vector<CropTableProblem> problems = ParseCropTable(text, table);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
    EXPECT_TRUE(table.methods.empty());
    EXPECT_EQ(CropTableMessage(problems).find("cultivos.txt: "), 0u);
  }
}

TEST(CropTable, ReadingTheFileReportsABadTableOnceAndAMissingOneNotAtAll) {
  TempDirectory dir;
  RecordingUi ui;
  CropTable table;
  std::vector<CropTableProblem> problems;
  EXPECT_EQ(ReadCropTable(table, problems, dir.File("cultivos.txt")), CropTableStatus::kMissing);
  EXPECT_FALSE(LoadCropTable(table, ui, dir.File("cultivos.txt")));
  EXPECT_TRUE(ui.messages.empty());

  ASSERT_TRUE(WriteBytes(dir.File("cultivos.txt"), SmallCropTable()));
  EXPECT_EQ(ReadCropTable(table, problems, dir.File("cultivos.txt")), CropTableStatus::kRead);
  EXPECT_EQ(table.crops.size(), 3u);
  EXPECT_TRUE(LoadCropTable(table, ui, dir.File("cultivos.txt")));
  EXPECT_TRUE(ui.messages.empty());

  ASSERT_TRUE(WriteBytes(dir.File("cultivos.txt"), "riego;goteo;0.9\ncultivo;papa;0.5;1.15\n"));
  EXPECT_FALSE(LoadCropTable(table, ui, dir.File("cultivos.txt")));
  EXPECT_TRUE(table.Empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].caption, kCropTableCaption);
  EXPECT_NE(ui.messages[0].text.find(dir.File("cultivos.txt") + ", l\xEDnea 2: faltan columnas"), std::string::npos);

  // A file beyond the limit is not read to its end.
  ASSERT_TRUE(WriteBytes(dir.File("cultivos.txt"), SmallCropTable() + "\n#" + std::string(kMaxCropTableBytes, ' ')));
  EXPECT_EQ(ReadCropTable(table, problems, dir.File("cultivos.txt")), CropTableStatus::kRejected);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 0);
}

// Hostile bytes: every prefix and many damaged copies of a good table give a
// table whose values are all in range, or problems and no table.
TEST(CropTable, PrefixesAndDamagedCopiesGiveAGoodTableOrProblems) {
  const std::string good = SmallCropTable();
  auto check = [](const std::string& text) {
    CropTable table;
    const std::vector<CropTableProblem> problems = ParseCropTable(text, table);
    if (!problems.empty()) {
      EXPECT_TRUE(table.crops.empty() && table.methods.empty());
      return;
    }
    for (const Crop& c : table.crops) {
      EXPECT_TRUE(c.kcIni >= 0 && c.kcIni <= 2 && c.kcMid >= 0 && c.kcMid <= 2 && c.kcEnd >= 0 && c.kcEnd <= 2);
      EXPECT_TRUE(c.SeasonDays() >= 1 && c.SeasonDays() <= kDaysInYear);
      EXPECT_GE(DayOfYear(c.seasonStart), 0);
      EXPECT_NE(table.FindMethod(c.method), nullptr);
    }
    for (const IrrigationMethod& m : table.methods) EXPECT_TRUE(m.efficiency > 0 && m.efficiency <= 1);
  };
  for (size_t n = 0; n <= good.size(); ++n) check(good.substr(0, n));
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string damaged = good;
    seed = seed * 1103515245u + 12345u;
    damaged[(seed >> 8) % damaged.size()] ^= static_cast<char>(1u << ((seed >> 4) % 8));
    check(damaged);
  }
}

TEST(CropTable, DaysOfTheYearAreReadAsDdMm) {
  struct Case {
    const char* text;
    int dayOfYear;  // -1: not read
  };
  const Case cases[] = {
      {"01/01", 0},  {"1/1", 0},      {"31/12", 364}, {"01/09", 243}, {"28/02", 58},  {"01/03", 59},
      {"29/02", -1}, {"31/04", -1},   {"00/05", -1},  {"15/13", -1},  {"15/0", -1},   {"001/01", -1},
      {"1/", -1},    {"/1", -1},      {"1-9", -1},    {"a/b", -1},    {" 1/9", -1},   {"1/9/2024", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DayMonth date{7, 7};
    EXPECT_EQ(ParseDayMonth(c.text, date), c.dayOfYear >= 0);
    if (c.dayOfYear >= 0) {
      EXPECT_EQ(DayOfYear(date), c.dayOfYear);
    } else {
      EXPECT_EQ(date.day, 7);  // left as it was
    }
  }
  EXPECT_EQ(FormatDayMonth({1, 9}), "01/09");
  EXPECT_EQ(FormatDayMonth({31, 12}), "31/12");
}

// The table that ships with the data: every crop the users asked for, with
// the FAO-56 values its comments name, and the six irrigation methods.
TEST(CropTable, TheShippedTableHoldsTheCropsOfChileanAgricultureAndSixMethods) {
  CropTable table;
  std::vector<CropTableProblem> problems;
  ASSERT_EQ(ReadCropTable(table, problems, ATACOR_SHIPPED_CROP_TABLE), CropTableStatus::kRead)
      << (problems.empty() ? std::string() : problems[0].text);
  const char* const crops[] = {"vid de mesa", "vid vin\355fera", "palto", "c\xEDtricos", "cerezo", "manzano",
                               "nogal",       "olivo",           "ar\xE1ndano", "ma\xEDz", "trigo",  "papa",
                               "tomate",      "alfalfa",         "praderas", "hortalizas"};
  for (const char* name : crops) {
    SCOPED_TRACE(name);
    const Crop* crop = table.FindCrop(name);
    ASSERT_NE(crop, nullptr);
    EXPECT_NE(table.FindMethod(crop->method), nullptr);
  }
  const Crop& vid = *table.FindCrop("vid de mesa");  // "Grapes - Table or Raisin"; "Grapes, California"
  EXPECT_EQ((std::array<double, 3>{vid.kcIni, vid.kcMid, vid.kcEnd}), (std::array<double, 3>{0.30, 0.85, 0.45}));
  EXPECT_EQ(vid.stageDays, (std::array<int, 4>{20, 50, 75, 60}));
  const Crop& citrus = *table.FindCrop("citricos");  // evergreen: the whole year
  EXPECT_EQ(citrus.SeasonDays(), 365);
  const Crop& maize = *table.FindCrop("maiz");  // an annual: no demand without the crop
  EXPECT_EQ(maize.kcOutside, 0.0);
  const char* const methods[] = {"goteo", "microaspersi\xF3n", "aspersi\xF3n", "pivote", "surcos", "tendido"};
  const double efficiencies[] = {0.90, 0.85, 0.75, 0.85, 0.45, 0.30};
  ASSERT_EQ(table.methods.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(methods[i]);
    ASSERT_NE(table.FindMethod(methods[i]), nullptr);
    EXPECT_DOUBLE_EQ(table.FindMethod(methods[i])->efficiency, efficiencies[i]);
  }
}

}  // namespace
}  // namespace atacor
