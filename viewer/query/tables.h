// The two plain-text tables the viewer reads at start-up: the zone table
// "evapo.txt" (monthly shares, in percent, of the annual evapotranspiration
// for zones 1 to 11) and the comuna table "Comunas.txt" (codes and names).
// Texts are Latin-1 bytes; numbers are read the same in any process locale.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace atacor {

inline constexpr const char* kZoneTableFile = "evapo.txt";
inline constexpr const char* kComunaTableFile = "Comunas.txt";

inline constexpr int kZoneCount = 11;
inline constexpr int kMonthCount = 12;
// Row z - 1 holds zone z; columns are January (0) to December (11).
using ZoneTable = std::array<std::array<float, kMonthCount>, kZoneCount>;

inline constexpr int kMaxComunas = 400;
inline constexpr int kMaxComunaNameLength = 59;  // bytes
inline constexpr int kMaxComunaCodeLength = 7;   // characters of the code text
inline constexpr int kComunaLinePiece = 199;     // longer lines are read in pieces
// Either table is read no further than this many bytes, whatever they hold
// (a real table is a few kilobytes).
inline constexpr long kMaxTableBytes = 1L << 20;

struct ComunaEntry {
  std::int32_t code = 0;
  std::string name;  // Latin-1, at most kMaxComunaNameLength bytes
};

// Entries in the order of the file, at most kMaxComunas.
struct ComunaTable {
  std::vector<ComunaEntry> entries;

  int Count() const { return static_cast<int>(entries.size()); }
  // The first entry with that code, or nullptr.
  const ComunaEntry* FindByCode(std::int32_t code) const;
};

// Fills the zone table from an open zone table file: 132 numbers separated
// by white space, zone 1's twelve months first. The first value that cannot
// be read (end of file, or text that is not a number) leaves its place and
// all later places at 0. Returns how many values were read.
int ReadZoneTable(ZoneTable& table, std::FILE* file);

// Reads "evapo.txt" (or the file given). When it cannot be opened, shows
// "Error al Leer tabla de zonas" with an empty caption and returns false with
// the table all 0; a short or malformed file is not reported.
bool ReadZoneTable(ZoneTable& table, const std::string& path = kZoneTableFile);

// One line of the comuna file, already cut to at most kComunaLinePiece
// characters: trimmed, skipped when 5 characters or shorter, otherwise the
// code up to the first blank or tab and the trimmed rest as the name. Lines
// after the table is full are ignored. False when the line adds no entry.
bool AddComunaLine(ComunaTable& table, std::string line);

// Fills the table from an open comuna file, line by line.
void ReadComunaTable(ComunaTable& table, std::FILE* file);

// Reads "Comunas.txt" (or the file given). When it cannot be opened, shows
// "Error al Leer tabla de comunas" with an empty caption and returns false
// with the table empty.
bool ReadComunaTable(ComunaTable& table, const std::string& path = kComunaTableFile);

}  // namespace atacor
