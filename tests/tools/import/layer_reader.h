// Decodes the files atacor-import writes (LIN+CAD, PTS, ANO version 99,
// TAA, MAPA.DAT extent) so the tests can check what landed on disk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace atacor::importtest {

struct Vertex {
  float x, y;
};
struct Arc {
  int32_t id, type, subtype;
  float value;
  std::array<uint8_t, 8> mask;
  std::vector<Vertex> vertices;
};
struct Point {
  float x, y;
  std::array<uint8_t, 8> mask;
};
struct Annotation {
  int32_t type;
  float x, y, textHeight;
  std::string text;
  std::array<uint8_t, 8> mask;
  std::string tail;  // the short text at 167
};
struct Name {
  int32_t arcId;
  std::string name;
};

std::string ReadAll(const std::string& path);  // empty when missing
std::vector<Arc> ReadArcs(const std::string& dir, const std::string& cover);
std::vector<Point> ReadPoints(const std::string& dir, const std::string& cover);
std::vector<Annotation> ReadAnnotations(const std::string& dir, const std::string& cover);
std::vector<Name> ReadNames(const std::string& dir, const std::string& cover);
std::array<float, 4> ReadExtent(const std::string& dir);  // xmin, ymin, xmax, ymax

}  // namespace atacor::importtest
