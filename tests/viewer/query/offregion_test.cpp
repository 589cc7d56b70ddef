// Why a point gets no report: off the loaded region (naming the region that
// holds it), outside Chile (with the hint of latitude and longitude the wrong
// way round), at sea or where the raster holds no value.
#include <gtest/gtest.h>

#include "tests/fixtures/recording_ui.h"
#include "tests/viewer/query/query_fixture.h"
#include "viewer/query/geographic.h"
#include "viewer/query/offregion.h"
#include "viewer/query/querydata.h"
#include "viewer/query/regions.h"

namespace atacor {
namespace {

using namespace querytest;

class OffRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteNeighbourRegion());
    ASSERT_TRUE(data.LoadRegion(kRegion));
  }
  QueryFixture fixture;
  RecordingUi ui;
  QueryData data;
};

const std::string kInTheSecond =
    "El punto est\xE1 fuera de la regi\xF3n cargada; est\xE1 en la regi\xF3n II de ANTOFAGASTA (Archivo, "
    "Seleccionar Region).";
const std::string kAbroad = "El punto est\xE1 fuera de la regi\xF3n cargada y fuera de Chile.";

TEST_F(OffRegion, TypedPointOffTheMapNamesTheRegionThatHoldsIt) {
  EXPECT_EQ(WhyOffTheMap(data.Context(), kOriginX + 150000, kOriginY + 30000), kInTheSecond);
  EXPECT_EQ(WhyOffTheMap(data.Context(), kOriginX + 250000, kOriginY + 30000), kAbroad);
  EXPECT_EQ(WhyOffTheMap(data.Context(), 1e6, 1e6), kAbroad);
  // Latitude typed for longitude and the other way round: the point read
  // the right way lies in a region.
  double lon = 0, lat = 0, X = 0, Y = 0;
  ASSERT_TRUE(UtmToLonLat(kOriginX + 40000, kOriginY + 20000, lon, lat));
  ASSERT_TRUE(LonLatToUtm(lat, lon, X, Y));
  EXPECT_EQ(WhyOffTheMap(data.Context(), X, Y),
            kAbroad.substr(0, kAbroad.size() - 1) + ". \xBF" "Escribi\xF3 la latitud y la longitud al rev\xE9s?");
  // Asking about the other regions says nothing to the user.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OffRegion, RegionHoldingSkipsTheLoadedRegionAndWhatCannotBeRead) {
  const double X = kOriginX + 20000, Y = kOriginY + 20000;
  EXPECT_EQ(RegionHolding(TwelveRegions(), X, Y), std::optional<size_t>(0));
  EXPECT_EQ(RegionHolding(TwelveRegions(), X, Y, kRegion), std::nullopt);
  EXPECT_EQ(RegionHolding(TwelveRegions(), kOriginX + 150000, Y), std::optional<size_t>(1));
  // A region whose map description is damaged holds nothing, silently.
  formats::WriteBytes("REGIONES/2DA/MAPA.DAT", "short");
  EXPECT_EQ(RegionHolding(TwelveRegions(), kOriginX + 150000, Y), std::nullopt);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OffRegion, PointOfTheMapWithoutAReport) {
  // A gap in the comunas (x 70..100 km holds none) and a raster without values there.
  formats::ArcFileRecord comuna;
  comuna.vertices = formats::RectangleRing(0, 0, 70000, 60000);
  comuna.value = 101;
  ASSERT_TRUE(formats::WriteArcLayer("REGIONES/1ERA", "Comunas", {comuna}));
  ASSERT_TRUE(data.LoadRegion(kRegion));
  QueryContext query = data.Context();
  EXPECT_EQ(WhyNoReportAt(query, kOriginX + 20000, kOriginY + 20000), std::nullopt) << "the report can be written";
  EXPECT_EQ(WhyNoReportAt(query, kOriginX + 80000, kOriginY + 20000), std::nullopt)
      << "outside the comunas, but with a value: the report says the rest";
  query.raster = nullptr;  // no values anywhere
  EXPECT_EQ(WhyNoReportAt(query, kOriginX + 80000, kOriginY + 20000),
            "El punto est\xE1 en el mar o fuera de Chile: all\xED no hay valor de ETp.");
  EXPECT_EQ(WhyNoReportAt(query, kOriginX + 20000, kOriginY + 20000), "No hay valor de ETp en este punto.");
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace atacor
