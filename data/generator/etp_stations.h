// The published station values the sample data's model is checked against
// (data/sources/etp_stations.csv): one line per station, fields separated by
// ';', '#' starting a comment line. Standard library only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace atacor::sample {

struct PublishedStation {
  std::string place, station;
  double latitude = 0, longitude = 0;  // degrees, south and west negative
  double annual = 0;                   // mm
  int peakMonth = 0;                   // 0 = January
};

// The stations of the file; nothing when it cannot be read or a line is not
// a station (error says which).
std::optional<std::vector<PublishedStation>> ReadPublishedStations(const std::string& path, std::string& error);

}  // namespace atacor::sample
