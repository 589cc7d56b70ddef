// The labels of every sample map at its whole view, at three window sizes
// and two pixel ratios, as the Qt canvas measures them: no two boxes meet,
// none is under the readable size, and the ten most important places of
// the map are always labelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/qt/qt_canvas.h"
#include "tests/fixtures/sample_directory.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/labelplacer.h"
#include "viewer/mapdata/map.h"

namespace atacor {
namespace {

const char* const kDirectories[] = {"REGIONES/1ERA", "REGIONES/2DA", "REGIONES/3RA",  "REGIONES/4TA",  "REGIONES/5_METRO",
                                    "REGIONES/6TA",  "REGIONES/7MA", "REGIONES/8VA",  "REGIONES/9NA",  "REGIONES/10MA",
                                    "REGIONES/11VA", "REGIONES/12VA", "Chile"};

struct Window {
  int width, height;
  double ratio;
};

// The n most important places of the layer, by the placement's own order.
std::vector<int> MostImportant(const PvAnnotLayer& places, size_t n) {
  std::vector<int> order;
  for (int i = 0; i < places.Count(); ++i)
    if (LabelRank(places.Item(i).Type) < 3) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int ka = LabelRank(places.Item(a).Type), kb = LabelRank(places.Item(b).Type);
    return ka != kb ? ka < kb : LabelPopulation(places.Item(a)) > LabelPopulation(places.Item(b));
  });
  order.resize(std::min(order.size(), n));
  return order;
}

TEST(SampleLabels, EveryMapAtEverySizeHasReadableLabelsThatNeverMeet) {
  fixtures::SampleDirectory sample;
  if (!sample.Enter(ATACOR_SAMPLE_DIR, "Comunas.txt")) GTEST_SKIP() << "sample data not built (build the sample_data target)";
  for (const char* directory : kDirectories) {
    PvMap map;
    ASSERT_TRUE(LoadRegion(map, directory, kRegionCoverNames)) << directory;
    std::vector<const PvAnnotLayer*> layers;
    for (int i = 0; i < static_cast<int>(kRegionCovers.size()); ++i)
      layers.push_back(map.Cover(i) ? &map.Cover(i)->Annotations() : nullptr);
    const PvAnnotLayer* places = layers[static_cast<size_t>(kToponimo)];
    ASSERT_NE(places, nullptr) << directory;
    for (const Window w : {Window{666, 531, 1}, Window{1600, 1000, 1}, Window{3840, 2160, 1}, Window{3840, 2160, 2}}) {
      SCOPED_TRACE(::testing::Message() << directory << " at " << w.width << "x" << w.height << " x" << w.ratio);
      QtCanvas canvas;
      canvas.SetPixelRatio(w.ratio);
      canvas.Resize(w.width, w.height);
      RenderJob job = RenderJobFor(map, w.width, w.height, w.ratio);
      PvVistas views;
      ASSERT_TRUE(views.ShowFullExtent(job));
      const std::vector<PlacedLabel> labels = PlaceLabels(layers, job, canvas);
      ASSERT_FALSE(labels.empty());
      int meeting = 0, small = 0;
      for (size_t i = 0; i < labels.size(); ++i) {
        small += labels[i].points < kMinLabelPoints;
        for (size_t j = 0; j < i; ++j) meeting += labels[i].box.Meets(labels[j].box);
        // Drawn at the size asked (the font system did not refuse it).
        EXPECT_GE(labels[i].box.y1 - labels[i].box.y0, static_cast<int>(kMinLabelPoints * w.ratio));
      }
      EXPECT_EQ(meeting, 0);
      EXPECT_EQ(small, 0);
      for (int record : MostImportant(*places, 10)) {
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const PlacedLabel& l) {
          return layers[l.layer] == places && l.record == record;
        });
        EXPECT_TRUE(labelled) << places->Item(record).Text;
      }
    }
  }
}

}  // namespace
}  // namespace atacor
