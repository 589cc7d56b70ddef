// The region files of formats/layer_writer in round trips: a region written
// file by file as atacor-import writes it (map description, LIN/CAD, PTS, ANO,
// TAA) is opened by the viewer's own readers (PvMap and its coverage's three
// layers, the arc-name reader of the place search), and every field read
// back is the one written. Annotation files in both record sizes, and the
// cell masks the writer computes against the viewer's window masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/layer_writer.h"
#include "formats/layouts.h"
#include "tests/fixtures/recording_ui.h"
#include "tests/fixtures/temp_directory.h"
#include "viewer/drawing/renderjob.h"
#include "viewer/drawing/vistas.h"
#include "viewer/mapdata/annotlayer.h"
#include "viewer/mapdata/map.h"
#include "viewer/mapdata/maptools.h"
#include "viewer/search/placesearch.h"

namespace atacor {
namespace {

namespace fx = formats;

std::vector<uint8_t> MaskBytes(const uint8_t* mask) { return {mask, mask + layout::kCellMaskSize}; }
std::vector<uint8_t> MaskBytes(const fx::CellMask& mask) { return {mask.begin(), mask.end()}; }

// The text fields as the viewer keeps them: up to the terminator.
std::string Text(const char* field) { return field; }

class LayerWriterRoundTrip : public ::testing::Test {
 protected:
  // Opens the region with the viewer's map and adds the coverage.
  PvCover& OpenCover(const std::string& cover) {
    EXPECT_TRUE(map.Open(region));
    EXPECT_TRUE(map.AddCover(cover));
    PvCover* added = map.Cover(map.FindCover(cover));
    EXPECT_NE(added, nullptr);
    return *added;
  }

  fixtures::TempDirectory dir;
  std::string region = dir.MakeDirectory("REGIONES/1ERA");
  RecordingUi ui;
  PvMap map;
};

void ExpectAnnotation(const AnnotRecord& read, const fx::AnnotFileRecord& written) {
  EXPECT_EQ(read.Type, written.type);
  EXPECT_EQ(read.Active, 1);
  EXPECT_EQ(MaskBytes(read.CellMask), MaskBytes(written.cellMask));
  EXPECT_EQ(read.Positions[0].x, written.anchor.x);
  EXPECT_EQ(read.Positions[0].y, written.anchor.y);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(read.Positions[i + 1].x, written.otherPositions[i].x) << "position " << i + 1;
    EXPECT_EQ(read.Positions[i + 1].y, written.otherPositions[i].y) << "position " << i + 1;
  }
  EXPECT_EQ(Text(read.Text), written.text);
  EXPECT_EQ(read.TextHeight, written.textHeight);
  EXPECT_EQ(Text(read.Tail), written.tail);
}

TEST_F(LayerWriterRoundTrip, ARegionWrittenFileByFileReadsBackFieldByField) {
  const fx::MapExtent extent{300000.5f, 7000000.25f, 400000.75f, 7100000.0f};
  const float width = extent.xMax - extent.xMin, height = extent.yMax - extent.yMin;
  ASSERT_TRUE(fx::WriteMapDescription(region, extent));

  // A ring, an inactive arc (its vertices still take their place in the CAD
  // file), a line of odd coordinates and a long polyline.
  std::vector<fx::ArcFileRecord> arcs(4);
  arcs[0].vertices = fx::RectangleRing(10, 20, 5000.5f, 8000.25f);
  arcs[0].id = 7;
  arcs[0].type = 2;
  arcs[0].subtype = 3;
  arcs[0].value = 15.5f;
  arcs[0].cellMask = fx::CellMaskOfVertices(arcs[0].vertices, 0, width, 0, height);
  arcs[1].vertices = {{1, 1}, {2, 2}, {3, 3}};
  arcs[1].id = 8;
  arcs[1].active = false;
  arcs[2].vertices = {{-12.75f, 3.5e-3f}, {99999.875f, -0.5f}};
  arcs[2].id = -4;
  arcs[2].subtype = -1;
  arcs[2].value = -0.25f;
  arcs[2].cellMask = {0x01, 0x80, 0x00, 0x42, 0x00, 0x00, 0x00, 0xFF};
  for (int i = 0; i < 257; ++i) arcs[3].vertices.push_back({1.5f * i, 0.25f * i * i});
  arcs[3].id = 100000;
  arcs[3].type = 9;
  arcs[3].value = 1e6f;
  ASSERT_TRUE(fx::WriteArcLayer(region, "Comunas", arcs));

  std::vector<fx::PointFileRecord> points = {
      {123.5f, -7.25f, true, fx::kAllCells},
      {1, 1, false, fx::kAllCells},
      {1e5f, 2e5f, true, {0x10, 0, 0, 0, 0, 0, 0x08, 0}},
  };
  ASSERT_TRUE(fx::WritePointLayer(region, "Comunas", points));

  fx::AnnotFileRecord annotation;
  annotation.type = 21;
  annotation.cellMask = {0, 0, 0x18, 0x18, 0, 0, 0, 0};
  annotation.anchor = {1500.5f, -2.25f};
  annotation.otherPositions = {{{1, 2}, {3, 4}, {5.5f, 6.5f}}};
  annotation.text = "Quebrada de Tarapac\xE1";
  annotation.textHeight = 250;
  annotation.tail = "CODIGO-1";
  ASSERT_TRUE(fx::WriteAnnotLayer(region, "Comunas", {annotation}));

  ASSERT_TRUE(fx::WriteNameTable(region, "Comunas", {{7, "R\xEDo Loa", true},
                                                     {8, "Apagado", false},
                                                     {-4, std::string(kPlaceNameWidth, 'N'), true}}));

  PvCover& cover = OpenCover("Comunas");
  EXPECT_EQ(map.OriginX, extent.xMin);
  EXPECT_EQ(map.OriginY, extent.yMin);
  EXPECT_EQ(map.Width, width);
  EXPECT_EQ(map.Height, height);
  EXPECT_EQ(std::filesystem::file_size(region + "/MAPA.DAT"), static_cast<uintmax_t>(layout::MapDescription::kSize));

  // Arcs: the active ones in order, each with its vertices where its offset
  // (bytes into the CAD file) says.
  PvArcLayer& layer = cover.Arcs();
  ASSERT_EQ(layer.Count(), 3);
  std::vector<Vertex> buffer(PvArcLayer::kMaxVertices);
  int32_t offset = 0;
  int index = 0;
  for (const fx::ArcFileRecord& written : arcs) {
    const int32_t before = offset;
    offset += static_cast<int32_t>(written.vertices.size() * layout::Vertex::kSize);
    if (!written.active) continue;
    SCOPED_TRACE("arc " + std::to_string(written.id));
    const ArcRecord& read = layer.Item(index);
    EXPECT_EQ(read.VertexCount, static_cast<int32_t>(written.vertices.size()));
    EXPECT_EQ(read.Id, written.id);
    EXPECT_EQ(read.Type, written.type);
    EXPECT_EQ(read.Subtype, written.subtype);
    EXPECT_EQ(read.Value, written.value);
    EXPECT_EQ(read.Active, 1);
    EXPECT_EQ(MaskBytes(read.CellMask), MaskBytes(written.cellMask));
    EXPECT_EQ(read.VertexOffset, before);
    ASSERT_TRUE(layer.ReadVertices(index, buffer.data()));
    for (size_t v = 0; v < written.vertices.size(); ++v) {
      ASSERT_EQ(buffer[v].x, written.vertices[v].x) << "vertex " << v;
      ASSERT_EQ(buffer[v].y, written.vertices[v].y) << "vertex " << v;
    }
    ++index;
  }

  PvPointLayer& pointLayer = cover.Points();
  ASSERT_EQ(pointLayer.Count(), 2);
  for (auto [i, written] : {std::pair{0, points[0]}, std::pair{1, points[2]}}) {
    const PointRecord& read = pointLayer.Item(i);
    EXPECT_EQ(read.Active, 1);
    EXPECT_EQ(MaskBytes(read.CellMask), MaskBytes(written.cellMask));
    EXPECT_EQ(read.X, written.x);
    EXPECT_EQ(read.Y, written.y);
  }

  ASSERT_EQ(cover.Annotations().Count(), 1);
  ExpectAnnotation(cover.Annotations().Item(0), annotation);

  // The name table sits where the coverage looks for it.
  std::vector<std::pair<int32_t, std::string>> names;
  ASSERT_TRUE(ForEachArcName(cover.PartFileName(kArcNameFileKind),
                             [&](int32_t id, const std::string& name) { names.emplace_back(id, name); }));
  EXPECT_EQ(names, (std::vector<std::pair<int32_t, std::string>>{{7, "R\xEDo Loa"},
                                                                  {-4, std::string(kPlaceNameWidth, 'N')}}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LayerWriterRoundTrip, AnnotationsOfBothRecordSizesReadBackFieldByField) {
  std::vector<fx::AnnotFileRecord> items(4);
  for (int i = 0; i < 4; ++i) {
    items[i].type = i + 1;
    items[i].cellMask[i] = static_cast<uint8_t>(0x81 << (i % 2));
    items[i].anchor = {1.5f * i, -2.5f * i};
    items[i].otherPositions = {{{1, 2}, {3, 4.25f}, {-5, 6e5f}}};
    items[i].text = std::string(i == 2 ? layout::AnnotRecord::kTextLength : 5, static_cast<char>('A' + i));
    items[i].textHeight = 250.0f * i;
    items[i].tail = std::string(layout::AnnotRecord::kTailLength, static_cast<char>('z' - i));
  }
  items[0].text = "Ca\xF1" "ete";  // Latin-1 bytes stay as they are
  items[3].active = false;
  const std::vector<fx::AnnotFileRecord> active(items.begin(), items.begin() + 3);

  // 189-byte records in version 99 files, 188-byte ones otherwise (from
  // 1.00 on the layer loads with a warning).
  const int versions[] = {98, 99, 100, 105};
  std::vector<std::unique_ptr<PvAnnotLayer>> layers;
  for (int version : versions) {
    SCOPED_TRACE("version " + std::to_string(version));
    const std::string name = "V" + std::to_string(version);
    ASSERT_TRUE(fx::WriteAnnotLayer(region, name, items, version));
    const std::string path = region + "/" + name + ".ANO";
    EXPECT_EQ(FileVersion(path), version);
    EXPECT_EQ(std::filesystem::file_size(path),
              static_cast<uintmax_t>(layout::LayerHeader::kSize + 4 * layout::AnnotRecordSize(version)));
    layers.push_back(std::make_unique<PvAnnotLayer>(region, name, layout::kAnnotationCapacity));
    const PvAnnotLayer& layer = *layers.back();
    ASSERT_EQ(layer.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("record " + std::to_string(i));
      ExpectAnnotation(layer.Item(i), active[static_cast<size_t>(i)]);
      // Byte for byte the same record, whichever size it was read from.
      EXPECT_TRUE(layer.Item(i) == layers.front()->Item(i));
    }
  }
}

// The masks the writer stores against the masks the viewer computes for a
// window: a feature whose box is the window has exactly the window's cells,
// so it shows in every window that touches it and no other.
TEST(CellMasks, AreTheCellsTheViewerMarksForTheSameBox) {
  struct Frame {
    float xMin, xMax, yMin, yMax;
  };
  const Frame frames[] = {
      {0, 800, 0, 800},
      {1000, 1800, 2000, 2800},
      {-250000.296875f, 49999.703125f, -250000.296875f, 49999.703125f},  // differences round in single precision
      {0, 100000.75f, 0, 7.5f},
      {5, 5, 0, 800},  // no width: no cells
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  int compared = 0;
  for (const Frame& f : frames) {
    // Edges from a quarter of the frame before it to a quarter past it, on
    // cell boundaries and between them, and values that are no edge at all.
    auto edges = [](float lo, float hi) {
      std::vector<float> e;
      for (int i = -4; i <= 20; ++i) {
        e.push_back(lo + (hi - lo) * static_cast<float>(i) / 16.0f);
        e.push_back(lo + (hi - lo) * (static_cast<float>(i) + 0.3f) / 16.0f);
      }
      return e;
    };
    std::vector<float> xs = edges(f.xMin, f.xMax), ys = edges(f.yMin, f.yMax);
    // 12499.7 + 250000.296875 rounds up to 262500 as a float: exactly 7/8 of
    // the third frame, where the exact difference stays in column 6.
    const float rounding[] = {12499.7001953125f, 20000};
    xs.insert(xs.end(), {nan, -inf, inf, 1e30f, rounding[0], rounding[1]});
    std::vector<float> yStep(std::begin(rounding), std::end(rounding));
    for (size_t i = 0; i < ys.size(); i += 5) yStep.push_back(ys[i]);
    for (size_t a = 0; a < xs.size(); ++a) {
      for (size_t b = a; b < xs.size(); ++b) {
        for (size_t c = 0; c < yStep.size(); ++c) {
          for (size_t d = c; d < yStep.size(); ++d) {
            const float x0 = xs[a], x1 = xs[b], y0 = yStep[c], y1 = yStep[d];
            uint8_t viewer[8];
            ComputeCellMask({x0, y0, x1, y1}, {f.xMin, f.yMin, f.xMax, f.yMax}, viewer);
            const fx::CellMask written = fx::CellMaskOf(x0, x1, y0, y1, f.xMin, f.xMax, f.yMin, f.yMax);
            ASSERT_EQ(MaskBytes(written), MaskBytes(viewer))
                << "box " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << " in frame " << f.xMin << ".."
                << f.xMax << " x " << f.yMin << ".." << f.yMax;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 10000);

  // A vertex list's mask is its bounding box's; an empty list has no cell.
  const std::vector<fx::XY> zigzag = {{430, 120}, {90, 610}, {770, 300}, {250, 799}};
  uint8_t viewer[8];
  ComputeCellMask({90, 120, 770, 799}, {0, 0, 800, 800}, viewer);
  EXPECT_EQ(MaskBytes(fx::CellMaskOfVertices(zigzag, 0, 800, 0, 800)), MaskBytes(viewer));
  EXPECT_EQ(MaskBytes(fx::CellMaskOfVertices({}, 0, 800, 0, 800)), std::vector<uint8_t>(8, 0));
}

}  // namespace
}  // namespace atacor
