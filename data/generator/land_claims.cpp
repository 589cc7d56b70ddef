#include "data/generator/land_claims.h"

#include <cstddef>
#include <utility>

namespace atacor::sample {

namespace {

constexpr std::pair<int, int> kSides[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

// The pieces of unheld land: a piece number a cell (0 for held land and
// water) and the size of every piece (index 0 unused).
std::vector<int32_t> UnheldPieces(const std::vector<int32_t>& owner, const std::vector<uint8_t>& land, int columns,
                                  int rows, std::vector<long>& sizes) {
  std::vector<int32_t> piece(owner.size(), 0);
  sizes.assign(1, 0);
  std::vector<size_t> stack;
  for (size_t start = 0; start < owner.size(); ++start) {
    if (!land[start] || owner[start] || piece[start]) continue;
    const auto number = int32_t(sizes.size());
    sizes.push_back(0);
    piece[start] = number;
    stack.push_back(start);
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      ++sizes.back();
      const int r = int(i / size_t(columns)), c = int(i % size_t(columns));
      for (auto [dr, dc] : kSides) {
        const int rr = r + dr, cc = c + dc;
        if (rr < 0 || cc < 0 || rr >= rows || cc >= columns) continue;
        const size_t k = size_t(rr) * size_t(columns) + size_t(cc);
        if (land[k] && !owner[k] && !piece[k]) piece[k] = number, stack.push_back(k);
      }
    }
  }
  return piece;
}

}  // namespace

LandClaims ClaimUnheldLand(std::vector<int32_t>& owner, const std::vector<uint8_t>& land,
                           const std::vector<uint8_t>& beyond, int columns, int rows,
                           const LandClaimOptions& options) {
  LandClaims result;
  if (columns <= 0 || rows <= 0 || owner.size() != size_t(columns) * size_t(rows) || land.size() != owner.size() ||
      (!beyond.empty() && beyond.size() != owner.size()))
    return result;
  std::vector<long> sizes;
  const std::vector<int32_t> piece = UnheldPieces(owner, land, columns, rows, sizes);
  // Who reaches each cell first: a comuna (its label), the land beyond the
  // border (-1) or nobody yet (0).
  std::vector<int32_t> claim(owner.size(), 0);
  std::vector<uint8_t> foreign(owner.size(), 0);
  std::vector<size_t> front;
  for (size_t i = 0; i < owner.size(); ++i) {
    if (owner[i]) {
      claim[i] = owner[i], front.push_back(i);
    } else if (piece[i] && (sizes[size_t(piece[i])] >= options.foreign_cells || (!beyond.empty() && beyond[i]))) {
      claim[i] = -1, foreign[i] = 1, front.push_back(i), ++result.foreign;
    }
  }
  for (int step = 0; step < options.reach && !front.empty(); ++step) {
    std::vector<size_t> next;
    for (size_t i : front) {
      const int r = int(i / size_t(columns)), c = int(i % size_t(columns));
      for (auto [dr, dc] : kSides) {
        const int rr = r + dr, cc = c + dc;
        if (rr < 0 || cc < 0 || rr >= rows || cc >= columns) continue;
        const size_t k = size_t(rr) * size_t(columns) + size_t(cc);
        if (!claim[k]) claim[k] = claim[i], next.push_back(k);
      }
    }
    front = std::move(next);
  }
  front.clear();
  for (size_t i = 0; i < owner.size(); ++i) {
    if (!piece[i] || claim[i] == -1) {
      if (piece[i] && !foreign[i]) ++result.neighbour;
      continue;
    }
    if (claim[i] > 0) owner[i] = claim[i], ++result.claimed, front.push_back(i);
    else ++result.unreached;
  }
  // The water around claimed land goes with it, so that the comuna reaches
  // past the shore of an islet as it does past every other shore.
  for (int step = 0; step < options.shore; ++step) {
    std::vector<size_t> next;
    for (size_t i : front) {
      const int r = int(i / size_t(columns)), c = int(i % size_t(columns));
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = r + dr, cc = c + dc;
          if (rr < 0 || cc < 0 || rr >= rows || cc >= columns) continue;
          const size_t k = size_t(rr) * size_t(columns) + size_t(cc);
          if (!land[k] && !owner[k]) owner[k] = owner[i], next.push_back(k);
        }
      }
    }
    front = std::move(next);
  }
  return result;
}

}  // namespace atacor::sample
