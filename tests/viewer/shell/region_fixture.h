// A small region on disk for the window tests: a 100 km square map with two
// comunas, one zone ring, a road, a lake and a place name, plus the tables,
// in a temporary data root that becomes the working directory.
#pragma once

#include <filesystem>
#include <string>

#include "formats/layer_writer.h"
#include "tests/fixtures/temp_directory.h"

namespace atacor::shelltest {

constexpr float kOriginX = 300000, kOriginY = 6000000;
constexpr float kMapSize = 100000;

class RegionFixture {
 public:
  explicit RegionFixture(bool withTables = true);
  ~RegionFixture();
  const std::string& root() const { return dir_.path(); }

 private:
  fixtures::TempDirectory dir_;
  std::filesystem::path previous_;
};

}  // namespace atacor::shelltest
