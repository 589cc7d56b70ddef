// The ring lookup (PvArcLayer::PolygonAt) against GEOS's exact predicates on
// the sample data set, for the comuna and zone coverages of the whole country:
// random points in the rings' boxes, plus points level with ring vertices
// (the northing of a vertex, a little east or west of it), where a rule that
// skips edges starting on the ray's line goes wrong. A point on no ring's
// boundary must get the first ring (in layer order) that holds it, or none;
// a point on a boundary keeps the answer of PointInPolygon; the indexed and
// the plain lookup agree everywhere.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "viewer/drawing/graphtools.h"
#include "viewer/mapdata/arclayer.h"
#include "viewer/mapdata/cover.h"
#include "viewer/mapdata/map.h"
#include "tests/fixtures/sample_directory.h"

namespace atacor {
namespace {

void GeosNotice(const char*, ...) {}

// One ring of the layer as GEOS and the old rule see it.
struct GeosRing {
  bool usable = false;  // closed, with at least four vertices
  std::vector<Vertex> vertices;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  GEOSGeometry* polygon = nullptr;
  const GEOSPreparedGeometry* prepared = nullptr;
};

class GeosLayer {
 public:
  GeosLayer(GEOSContextHandle_t geos, PvArcLayer& arcs) : geos_(geos) {
    std::vector<Vertex> buffer(5000);
    rings_.resize(static_cast<size_t>(arcs.Count()));
    for (int i = 0; i < arcs.Count(); ++i) {
      GeosRing& r = rings_[static_cast<size_t>(i)];
      const ArcRecord& arc = arcs.Item(i);
      if (!arc.Active || arc.VertexCount < 1 || !arcs.ReadVertices(arc, buffer.data())) continue;
      r.vertices.assign(buffer.begin(), buffer.begin() + arc.VertexCount);
      r.minX = r.maxX = r.vertices[0].x;
      r.minY = r.maxY = r.vertices[0].y;
      for (const Vertex& v : r.vertices) {
        r.minX = std::min(r.minX, v.x);
        r.maxX = std::max(r.maxX, v.x);
        r.minY = std::min(r.minY, v.y);
        r.maxY = std::max(r.maxY, v.y);
      }
      const Vertex& first = r.vertices.front();
      const Vertex& last = r.vertices.back();
      if (r.vertices.size() < 4 || first.x != last.x || first.y != last.y) continue;
      GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos_, static_cast<unsigned>(r.vertices.size()), 2);
      for (size_t k = 0; k < r.vertices.size(); ++k)
        GEOSCoordSeq_setXY_r(geos_, sequence, static_cast<unsigned>(k), r.vertices[k].x, r.vertices[k].y);
      GEOSGeometry* shell = GEOSGeom_createLinearRing_r(geos_, sequence);
      if (!shell) continue;
      r.polygon = GEOSGeom_createPolygon_r(geos_, shell, nullptr, 0);
      if (!r.polygon) continue;
      r.prepared = GEOSPrepare_r(geos_, r.polygon);
      r.usable = r.prepared != nullptr;
    }
  }
  ~GeosLayer() {
    for (GeosRing& r : rings_) {
      if (r.prepared) GEOSPreparedGeom_destroy_r(geos_, r.prepared);
      if (r.polygon) GEOSGeom_destroy_r(geos_, r.polygon);
    }
  }
  GeosLayer(const GeosLayer&) = delete;
  GeosLayer& operator=(const GeosLayer&) = delete;

  const std::vector<GeosRing>& Rings() const { return rings_; }

  // What GEOS says of the point: the first ring holding it in its interior
  // (-1: none), and whether it lies on the boundary of any ring.
  struct Truth {
    int ring = -1;
    bool onBoundary = false;
  };
  Truth At(float x, float y) const {
    Truth truth;
    GEOSGeometry* point = GEOSGeom_createPointFromXY_r(geos_, x, y);
    for (size_t i = 0; i < rings_.size(); ++i) {
      const GeosRing& r = rings_[i];
      if (!r.usable || x < r.minX || x > r.maxX || y < r.minY || y > r.maxY) continue;
      if (GEOSPreparedContainsProperly_r(geos_, r.prepared, point) == 1) {
        if (truth.ring < 0) truth.ring = static_cast<int>(i);
      } else if (GEOSPreparedIntersects_r(geos_, r.prepared, point) == 1) {
        truth.onBoundary = true;
      }
    }
    GEOSGeom_destroy_r(geos_, point);
    return truth;
  }

  // The answer of the rule that skips edges starting on the ray's line.
  int OldRule(float x, float y) const {
    for (size_t i = 0; i < rings_.size(); ++i) {
      const GeosRing& r = rings_[i];
      if (r.vertices.empty() || x < r.minX || x > r.maxX || y < r.minY || y > r.maxY) continue;
      if (PointInPolygon(x, y, r.vertices.data(), static_cast<int>(r.vertices.size()))) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  GEOSContextHandle_t geos_;
  std::vector<GeosRing> rings_;
};

class RingLookupGeos : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!sampleDirectory_.Enter(ATACOR_SAMPLE_DIR, "Chile"))
      GTEST_SKIP() << "sample data not built (build the sample_data target)";
    geos_ = GEOS_init_r();
    GEOSContext_setNoticeHandler_r(geos_, GeosNotice);
    GEOSContext_setErrorHandler_r(geos_, GeosNotice);
    map_ = std::make_unique<PvMap>();
    ASSERT_TRUE(map_->Open("Chile"));
  }
  void TearDown() override {
    map_.reset();
    if (geos_) GEOS_finish_r(geos_);
  }

  void CheckCoverage(const char* name, int randomPoints) {
    ASSERT_TRUE(map_->AddCover(name)) << name;
    PvArcLayer& arcs = map_->Cover(map_->FindCover(name))->Arcs();
    ASSERT_GT(arcs.Count(), 0) << name;
    GeosLayer layer(geos_, arcs);

    std::vector<std::pair<float, float>> points;
    std::mt19937 rng(20261220);
    std::vector<int> usable;
    for (size_t i = 0; i < layer.Rings().size(); ++i)
      if (layer.Rings()[i].usable) usable.push_back(static_cast<int>(i));
    ASSERT_FALSE(usable.empty());
    std::uniform_int_distribution<size_t> pick(0, usable.size() - 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int n = 0; n < randomPoints; ++n) {
      const GeosRing& r = layer.Rings()[static_cast<size_t>(usable[pick(rng)])];
      points.emplace_back(static_cast<float>(r.minX + unit(rng) * (r.maxX - r.minX)),
                          static_cast<float>(r.minY + unit(rng) * (r.maxY - r.minY)));
    }
    const size_t levelStart = points.size();
    // Level with every seventh vertex, 0.5 m and 20 m to either side, and the
    // vertex itself (a boundary point).
    // Also beside every vertex where the ring turns back in northing (its
    // neighbours both above or both below), where the old rule miscounts.
    for (const GeosRing& r : layer.Rings()) {
      const size_t count = r.vertices.size();
      for (size_t k = 0; k + 1 < count; k += 7)
        for (float dx : {-20.0f, -0.5f, 0.0f, 0.5f, 20.0f}) points.emplace_back(r.vertices[k].x + dx, r.vertices[k].y);
      for (size_t k = 1; k + 1 < count; ++k) {
        const float y = r.vertices[k].y;
        if ((r.vertices[k - 1].y - y) * (r.vertices[k + 1].y - y) > 0)
          for (float dx : {-0.5f, 0.5f}) points.emplace_back(r.vertices[k].x + dx, y);
      }
    }

    int wrongInside = 0, wrongBoundary = 0, oldWrong = 0, levelChecked = 0, disagreePlain = 0, plainChecked = 0;
    std::string firstWrong;
    for (size_t n = 0; n < points.size(); ++n) {
      const float x = points[n].first, y = points[n].second;
      const GeosLayer::Truth truth = layer.At(x, y);
      const int answer = arcs.PolygonAt(x, y);
      const bool level = n >= levelStart;
      levelChecked += level;
      // The old rule, where it matters: boundary points and level ones.
      const int old = truth.onBoundary || level ? layer.OldRule(x, y) : truth.ring;
      if (truth.onBoundary) {
        if (answer != old) ++wrongBoundary;
      } else {
        if (old != truth.ring) ++oldWrong;
        if (answer != truth.ring) {
          if (firstWrong.empty())
            firstWrong = std::to_string(x) + ", " + std::to_string(y) + ": " + std::to_string(answer) +
                         " instead of " + std::to_string(truth.ring);
          ++wrongInside;
        }
      }
      // The plain path reads every ring from the file: a sample of the points.
      if (n % 499 == 0) {
        ++plainChecked;
        if (arcs.PolygonAtPlain(x, y) != answer) ++disagreePlain;
      }
    }
    EXPECT_EQ(wrongInside, 0) << name << ": points on no boundary answered unlike GEOS, first " << firstWrong;
    EXPECT_EQ(wrongBoundary, 0) << name << ": boundary points changed their answer";
    EXPECT_EQ(disagreePlain, 0) << name << " over " << plainChecked << " points";
    EXPECT_GT(oldWrong, 0) << name << ": the points level with vertices no longer show the old rule's fault";
    EXPECT_GT(levelChecked, 1000) << name;
  }

  std::unique_ptr<PvMap> map_;
  GEOSContextHandle_t geos_ = nullptr;
  atacor::fixtures::SampleDirectory sampleDirectory_;
};

TEST_F(RingLookupGeos, ComunasAgreeWithGeos) { CheckCoverage("Comunas", 100000); }

TEST_F(RingLookupGeos, ZonesAgreeWithGeos) { CheckCoverage("Isoevapo", 100000); }

}  // namespace
}  // namespace atacor
