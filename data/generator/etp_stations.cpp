// Reads the published station values of data/sources/etp_stations.csv.
#include "data/generator/etp_stations.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace atacor::sample {
namespace {

bool ToNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

}  // namespace

std::optional<std::vector<PublishedStation>> ReadPublishedStations(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::vector<PublishedStation> stations;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ';');) fields.push_back(field);
    PublishedStation s;
    double peak = 0;
    if (fields.size() != 9 || !ToNumber(fields[3], s.latitude) || !ToNumber(fields[4], s.longitude) ||
        !ToNumber(fields[6], s.annual) || !ToNumber(fields[7], peak) || peak < 1 || peak > 12 || !(s.annual > 0)) {
      error = "not a station: " + line;
      return std::nullopt;
    }
    s.place = fields[0], s.station = fields[1], s.peakMonth = int(peak) - 1;
    stations.push_back(std::move(s));
  }
  return stations;
}

}  // namespace atacor::sample
