// The map service over the query tests' data root (one region, 1ERA, of
// 100 x 60 km with zones, comunas, rivers and place names, and its raster),
// opened as atacor-wms opens its data; and a picture that records what is
// drawn on it instead of painting.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "formats/layer_writer.h"
#include "platform/picture.h"
#include "tests/fixtures/recording_canvas.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/wms/servicedata.h"

namespace atacor::wms::testing {

using atacor::testing::RecordingCanvas;

// A crop table of two crops and two methods.
inline constexpr const char* kCropTable =
    "cultivo; vid de mesa; 0.30; 0.85; 0.45; 20; 50; 75; 60; 01/09; 0.15; goteo\n"
    "cultivo; ma\xEDz; 0.30; 1.20; 0.35; 30; 40; 50; 30; 15/10; 0; surcos\n"
    "riego; goteo; 0.90\n"
    "riego; surcos; 0.45\n";

// A zone palette of two classes.
inline constexpr const char* kZonePalette =
    "PALETTE_TITLE = Zonas\nPALETTE_TYPE = CLASSES\nAPPLICATION = VALUE\nDEFAULT_WIDTH = 1\nDEFAULT_PEN = 1\n"
    "DEFAULT_DEFINITION = Sin zona\n3 RGB244165130 1 0 verano leve\n7 RGB166217106 1 0 verano muy marcado\n";

struct Extras {
  bool crops = false;        // cultivos.txt
  bool zonePalette = false;  // Zonas.clr
};

class ServiceFixture {
 public:
  explicit ServiceFixture(Extras extras = {}) {
    if (extras.crops) formats::WriteBytes(root.root() + "/cultivos.txt", kCropTable);
    if (extras.zonePalette) formats::WriteBytes(root.root() + "/Zonas.clr", kZonePalette);
    data = std::make_unique<ServiceData>();
  }
  const ServiceRegion& Region() const { return data->Regions().front(); }

  querytest::QueryFixture root;
  RecordingUi ui;
  std::unique_ptr<ServiceData> data;
};

// What a recording picture was given: the canvas calls and, logged as
// "pixels WxH", each block of pixels.
struct Recorded {
  Recorded(int width, int height, bool transparent_) : canvas(width, height), transparent(transparent_) {}
  RecordingCanvas canvas;
  bool transparent;
  std::vector<std::vector<uint32_t>> blocks;
};

// A picture that records instead of painting; its PNG is the text "png".
class RecordingPicture : public Picture {
 public:
  explicit RecordingPicture(std::shared_ptr<Recorded> recorded) : recorded_(std::move(recorded)) {}
  Canvas& Surface() override { return recorded_->canvas; }
  void DrawPixels(const uint32_t* argb, int width, int height) override {
    recorded_->blocks.emplace_back(argb, argb + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    recorded_->canvas.log.push_back("pixels " + std::to_string(width) + "x" + std::to_string(height));
  }
  std::string EncodePng() override { return "png"; }

 private:
  std::shared_ptr<Recorded> recorded_;
};

// Makes recording pictures and keeps what each recorded.
struct RecordingPictures {
  PictureMaker Maker() {
    return [this](int width, int height, bool transparent) -> std::unique_ptr<Picture> {
      made.push_back(std::make_shared<Recorded>(width, height, transparent));
      return std::make_unique<RecordingPicture>(made.back());
    };
  }
  std::vector<std::shared_ptr<Recorded>> made;
};

}  // namespace atacor::wms::testing
