// Tile paths and the squares they stand for.
#include <gtest/gtest.h>

#include "viewer/wms/tiles.h"

namespace atacor::wms {
namespace {

TEST(Tiles, PathsGiveLayerAndNumbersWithinTheirZoomsGrid) {
  const std::optional<TileAddress> tile = ReadTilePath("Chile.Caminos/5/9/18.png");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->layer, "Chile.Caminos");
  EXPECT_EQ(tile->z, 5);
  EXPECT_EQ(tile->x, 9);
  EXPECT_EQ(tile->y, 18);
  EXPECT_TRUE(ReadTilePath("etp/20/1048575/0.png"));
  for (const char* bad : {"Chile/5/9/18", "Chile/5/9/18.jpg", "Chile/5/32/0.png", "Chile/21/0/0.png",
                          "Chile/-1/0/0.png", "Chile/5/9.png", "/5/9/18.png", "Chile/5/9/18.png/x",
                          "Chile/5/+9/18.png", "Chile/5/9/1 8.png", "Chile/05x/9/18.png", "Chile%2/5/9/18.png"})
    EXPECT_FALSE(ReadTilePath(bad)) << bad;
}

TEST(Tiles, SquaresSplitTheMercatorWorldFromItsNorthWestCorner) {
  const double half = 20037508.342789244;
  EXPECT_EQ(TileBounds(0, 0, 0), (CrsRect{-half, -half, half, half}));
  EXPECT_EQ(TileBounds(1, 0, 0), (CrsRect{-half, 0, 0, half}));
  EXPECT_EQ(TileBounds(1, 1, 1), (CrsRect{0, -half, half, 0}));
  const CrsRect t = TileBounds(5, 9, 18);
  EXPECT_NEAR(t.Width(), 2 * half / 32, 1e-6);
  EXPECT_NEAR(t.maxY, half - 18 * 2 * half / 32, 1e-6);
}

}  // namespace
}  // namespace atacor::wms
