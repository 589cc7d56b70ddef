// Test-side decoding of the region files (little-endian records after the
// 167-byte header).
#include "tests/tools/import/layer_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace atacor::importtest {
namespace {

template <typename T>
T At(const std::string& bytes, size_t offset) {
  if (offset + sizeof(T) > bytes.size()) throw std::runtime_error("read past the end");
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));  // the test host is little-endian
  return value;
}

std::array<uint8_t, 8> MaskAt(const std::string& bytes, size_t offset) {
  std::array<uint8_t, 8> mask{};
  for (int i = 0; i < 8; ++i) mask[i] = At<uint8_t>(bytes, offset + i);
  return mask;
}

std::string TextAt(const std::string& bytes, size_t offset, size_t max) {
  std::string text = bytes.substr(offset, max);
  return text.substr(0, text.find('\0'));
}

constexpr size_t kHeader = 167;

}  // namespace

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<Arc> ReadArcs(const std::string& dir, const std::string& cover) {
  const std::string lin = ReadAll(dir + "/" + cover + ".LIN"), cad = ReadAll(dir + "/" + cover + ".CAD");
  std::vector<Arc> arcs;
  for (size_t at = kHeader; at + 42 <= lin.size(); at += 42) {
    Arc arc{At<int32_t>(lin, at + 4), At<int32_t>(lin, at + 16), At<int32_t>(lin, at + 20), At<float>(lin, at + 24),
            MaskAt(lin, at + 30), {}};
    const int32_t count = At<int32_t>(lin, at), offset = At<int32_t>(lin, at + 38);
    for (int32_t v = 0; v < count; ++v) {
      arc.vertices.push_back({At<float>(cad, offset + 8 * v), At<float>(cad, offset + 8 * v + 4)});
    }
    arcs.push_back(std::move(arc));
  }
  return arcs;
}

std::vector<Point> ReadPoints(const std::string& dir, const std::string& cover) {
  const std::string pts = ReadAll(dir + "/" + cover + ".PTS");
  std::vector<Point> points;
  for (size_t at = kHeader; at + 41 <= pts.size(); at += 41) {
    points.push_back({At<float>(pts, at + 29), At<float>(pts, at + 33), MaskAt(pts, at + 17)});
  }
  return points;
}

std::vector<Annotation> ReadAnnotations(const std::string& dir, const std::string& cover) {
  const std::string ano = ReadAll(dir + "/" + cover + ".ANO");
  std::vector<Annotation> out;
  for (size_t at = kHeader; at + 189 <= ano.size(); at += 189) {
    out.push_back({At<int32_t>(ano, at + 12), At<float>(ano, at + 26), At<float>(ano, at + 30),
                   At<float>(ano, at + 159), TextAt(ano, at + 58, 101), MaskAt(ano, at + 18),
                   TextAt(ano, at + 167, 22)});
  }
  return out;
}

std::vector<Name> ReadNames(const std::string& dir, const std::string& cover) {
  const std::string taa = ReadAll(dir + "/" + cover + ".TAA");
  std::vector<Name> out;
  for (size_t at = 0; at + 106 <= taa.size(); at += 106) out.push_back({At<int32_t>(taa, at), TextAt(taa, at + 4, 101)});
  return out;
}

std::array<float, 4> ReadExtent(const std::string& dir) {
  const std::string bytes = ReadAll(dir + "/MAPA.DAT");
  return {At<float>(bytes, 192), At<float>(bytes, 196), At<float>(bytes, 200), At<float>(bytes, 204)};
}

}  // namespace atacor::importtest
