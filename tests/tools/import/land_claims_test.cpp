// The sample data's claim of land in no comuna: holes and islets go to the
// comuna that reaches them first; the large piece beyond the border, land on
// the neighbour's map and what lies nearer to either stay out, and so does
// land beyond the reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/generator/land_claims.h"

namespace atacor::sample {
namespace {

// 'a' and 'b' are land of comunas 1 and 2, '#' land of none, 'x' land of
// none that the neighbour's map covers, '.' water.
struct Grid {
  std::vector<int32_t> owner;
  std::vector<uint8_t> land, beyond;
  int columns = 0, rows = 0;
};

Grid Parse(const std::vector<std::string>& lines) {
  Grid g;
  g.rows = int(lines.size());
  g.columns = int(lines[0].size());
  for (const std::string& line : lines) {
    for (char ch : line) {
      g.owner.push_back(ch == 'a' ? 1 : ch == 'b' ? 2 : 0);
      g.land.push_back(ch != '.');
      g.beyond.push_back(ch == 'x');
    }
  }
  return g;
}

std::vector<std::string> Show(const Grid& g) {
  std::vector<std::string> lines;
  for (int r = 0; r < g.rows; ++r) {
    std::string line;
    for (int c = 0; c < g.columns; ++c) {
      const size_t i = size_t(r) * size_t(g.columns) + size_t(c);
      line.push_back(g.owner[i] == 1 ? 'a' : g.owner[i] == 2 ? 'b' : g.land[i] ? '#' : '.');
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(LandClaims, HolesAndIsletsGoToTheNearestComunaAndTheLandBeyondTheBorderStaysOut) {
  Grid g = Parse({
      "aaaaaa....######",  // the 24 cells on the right: the neighbour's land
      "a##aaa....######",  // a hole in comuna a
      "aaaaaa....######",
      "..#.......######",  // an islet one cell off a
      "x...............",  // on the neighbour's map, though next to b
      "............#...",  // an islet two cells off the neighbour's land
      "bbbb..........#.",  // three cells off the neighbour's land, eleven off b
      "bbbb.#...#......",  // an islet two cells off b; one beyond the reach of all
  });
  const LandClaims claims = ClaimUnheldLand(g.owner, g.land, g.beyond, g.columns, g.rows, {10, 4, 1});
  EXPECT_EQ(Show(g), (std::vector<std::string>{
                         "aaaaaa....######",
                         "aaaaaa....######",
                         "aaaaaa....######",
                         ".aaa......######",  // the water around the islet goes with it
                         "#aaa............",
                         "............#...",
                         "bbbbbbb.......#.",
                         "bbbbbbb..#......",
                     }));
  EXPECT_EQ(claims.claimed, 4);
  EXPECT_EQ(claims.foreign, 25);
  EXPECT_EQ(claims.neighbour, 2);
  EXPECT_EQ(claims.unreached, 1);
}

TEST(LandClaims, AGridOfTheWrongSizeIsLeftAlone) {
  Grid g = Parse({"a#", "##"});
  g.land.pop_back();
  const LandClaims claims = ClaimUnheldLand(g.owner, g.land, {}, g.columns, g.rows);
  EXPECT_EQ(claims.claimed, 0);
  EXPECT_EQ(g.owner, (std::vector<int32_t>{1, 0, 0, 0}));
}

}  // namespace
}  // namespace atacor::sample
