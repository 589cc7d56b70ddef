// Gives the land that no comuna of a label grid holds to the nearest comuna,
// unless it belongs to the land beyond the border. The division maps are
// simplified to about 2 km: they leave holes at the heads of fjords (the
// centre of Castro), miss islets of the southern archipelagos and stop short
// of the coast. The land extract reaches a few kilometres past the national
// border, so land in no comuna is either such a hole or islet, or part of the
// neighbouring country: a strip along the whole border, far larger than any
// hole, or a small piece of the neighbour's coast (the shore of the Beagle
// Channel). A piece of unheld land (cells joined by their sides) of at least
// `foreign_cells`, and every cell that a map of the neighbouring country
// covers, is taken for the neighbour's; the rest is claimed, cell by cell,
// by the comuna or foreign land that reaches it first across land or water
// within `reach` cells (ties in raster order). Standard library only.
#pragma once

#include <cstdint>
#include <vector>

namespace atacor::sample {

struct LandClaimOptions {
  long foreign_cells = 1000;  // a piece this large lies beyond the border
  int reach = 40;             // cells, across water or unheld land
  int shore = 2;              // cells of water around claimed land that go with it
};

struct LandClaims {
  long claimed = 0;    // land cells given to a comuna
  long foreign = 0;    // land cells of the pieces beyond the border or on its map
  long neighbour = 0;  // land cells nearer to those pieces than to a comuna
  long unreached = 0;  // land cells beyond the reach of both
};

// owner: one label a cell, row by row (0 = none); land: 1 where the cell is
// land; beyond: 1 where the neighbouring country's map covers the cell
// (empty: no such map). Cells that are land and hold no label get one as above, and so does
// the water within `shore` cells of them that no comuna holds.
LandClaims ClaimUnheldLand(std::vector<int32_t>& owner, const std::vector<uint8_t>& land,
                           const std::vector<uint8_t>& beyond, int columns, int rows,
                           const LandClaimOptions& options = {});

}  // namespace atacor::sample
