// The crop table "cultivos.txt": for each crop its single crop coefficients
// (Kc ini, Kc mid, Kc end), the lengths of its four growth stages in days, the
// usual start of its season, the Kc of the months outside the season and its
// usual irrigation method; and the irrigation methods with their application
// efficiencies. A plain-text Latin-1 file that users may edit, read with the
// care of every other table: each line, field, count and range is checked, and
// a table with any bad line is not used at all (the message names the lines).
//
// Format, one record a line, fields separated by ';', blanks around a field
// ignored, '#' to the end of the line a comment, empty lines skipped:
//   cultivo; NAME; KC_INI; KC_MID; KC_END; INI; DEV; MID; LATE; DD/MM; KC_OUTSIDE; METHOD
//   riego; NAME; EFFICIENCY
// Kc values from 0 to 2 with a decimal point; stage lengths whole days from 0,
// together 1 to 365; DD/MM a day of a year of 365 days; the efficiency above
// 0 and at most 1; METHOD the name of a riego line of the same file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui.h"

namespace atacor {

inline constexpr const char* kCropTableFile = "cultivos.txt";

inline constexpr int kCropStageCount = 4;          // initial, development, mid-season, late season
inline constexpr int kDaysInYear = 365;            // seasons are laid on a year without 29 February
inline constexpr std::size_t kMaxCropNameLength = 40;  // bytes
inline constexpr std::size_t kMaxCropLineLength = 1000;  // bytes, comment included
inline constexpr int kMaxCrops = 200;
inline constexpr int kMaxIrrigationMethods = 50;
inline constexpr double kMaxKc = 2.0;
// The table is read no further than this (a real one is a few kilobytes).
inline constexpr std::size_t kMaxCropTableBytes = 1 << 20;

// A day of the year as DD/MM.
struct DayMonth {
  int day = 1;
  int month = 1;  // 1 to 12
};

// The day's index in a year of 365 days (1 January is 0); -1 when the day
// does not exist in such a year.
int DayOfYear(DayMonth date);
// Reads "DD/MM" (one or two digits each); false when it is not a day of a
// year of 365 days.
bool ParseDayMonth(std::string_view text, DayMonth& date);
// "DD/MM" with two digits each.
std::string FormatDayMonth(DayMonth date);

struct Crop {
  std::string name;  // Latin-1
  double kcIni = 0, kcMid = 0, kcEnd = 0;
  std::array<int, kCropStageCount> stageDays{};  // initial, development, mid-season, late season
  DayMonth seasonStart;
  double kcOutside = 0;  // dormancy of a perennial, no crop for an annual
  std::string method;    // the usual irrigation method, a name of the method list
  int line = 0;          // line of the file

  int SeasonDays() const { return stageDays[0] + stageDays[1] + stageDays[2] + stageDays[3]; }
};

struct IrrigationMethod {
  std::string name;  // Latin-1
  double efficiency = 1;  // share of the applied water the crop can use
  int line = 0;
};

struct CropTableProblem {
  int line = 0;       // 1 for the first line of the file
  std::string text;   // Latin-1
};

struct CropTable {
  std::vector<Crop> crops;  // in the order of the file
  std::vector<IrrigationMethod> methods;

  bool Empty() const { return crops.empty(); }
  // By name without regard to letter case, accents or blanks at either end
  // ("maiz", "MAÍZ" and "Maíz" are one crop); nullptr when there is none.
  const Crop* FindCrop(const std::string& name) const;
  const IrrigationMethod* FindMethod(const std::string& name) const;
};

// Reads the table from its text. Returns every problem found, at most one a
// line; when there is any, the table is left empty.
std::vector<CropTableProblem> ParseCropTable(std::string_view text, CropTable& table);

enum class CropTableStatus { kRead, kMissing, kRejected };

// Reads the file (at most kMaxCropTableBytes of it). kMissing when it cannot
// be opened, kRejected when it holds a bad line; in both cases the table is
// left empty.
CropTableStatus ReadCropTable(CropTable& table, std::vector<CropTableProblem>& problems,
                              const std::string& path = kCropTableFile);

// The user's message for a rejected table: the file, each bad line with its
// number (the first few of them), and that no crop figures are given.
std::string CropTableMessage(const std::vector<CropTableProblem>& problems, const std::string& path = kCropTableFile);
// The caption of that message.
extern const char* const kCropTableCaption;

// ReadCropTable, and the message of a rejected table through ui; a missing
// file is not reported (data without a crop table simply have no crop
// figures). True when the table can be used.
bool LoadCropTable(CropTable& table, Ui& ui, const std::string& path = kCropTableFile);

}  // namespace atacor
