// Mirror images on the grid of offset hexagon rows. Positions are taken in
// half-tile units across (2x, plus 1 on odd rows), so that a reflection or a
// half turn of the shifted rows stays in whole numbers and keeps neighbours
// neighbours: a mirrored level is fair, each player sees the same land at the
// same distances.
#pragma once

#include <cstdint>
#include <optional>

namespace level {

struct GridCell {
  int x = 0, y = 0;
  bool operator==(const GridCell&) const = default;
};

enum class Mirror : uint8_t { Off, LeftRight, TopBottom, Point };
inline constexpr int kMirrorCount = 4;
const char* MirrorName(Mirror m);

// A reflection or half turn, fixed by the sums of a cell's and its image's
// half-columns and rows (a left-right mirror keeps the row, a top-bottom one the
// half-column).
struct HexMapping {
  Mirror kind = Mirror::Off;
  int columnSum = 0;
  int rowSum = 0;
};

inline int HalfColumn(GridCell c) {
  return 2 * c.x + (c.y & 1);
}
// The image of a cell, which may lie outside any grid.
GridCell ApplyMapping(const HexMapping& m, GridCell c);

// The mapping of a mode that fits a grid of (maxX + 1) x (maxY + 1) cells best:
// - left-right: even rows reverse; a shifted row's last cell has no image;
// - top-bottom: rows keep their parity (a shifted row cannot land on an unshifted
//   one), so with an even number of rows the last row has no image;
// - point: a half turn about the grid's centre; with an odd number of rows a
//   shifted row's last cell has no image.
HexMapping GridMirror(Mirror m, int maxX, int maxY);

// The image of (x, y) on that grid, or none when it falls outside it. Off gives none.
std::optional<GridCell> MirrorOf(Mirror m, GridCell c, int maxX, int maxY);

}  // namespace level
