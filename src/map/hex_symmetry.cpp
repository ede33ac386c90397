#include "map/hex_symmetry.h"

#include "i18n/tr.h"

namespace level {

const char* MirrorName(Mirror m) {
  switch (m) {
    case Mirror::Off:
      return N_("off");
    case Mirror::LeftRight:
      return N_("left-right");
    case Mirror::TopBottom:
      return N_("top-bottom");
    case Mirror::Point:
      return N_("point");
  }
  return N_("off");
}

GridCell ApplyMapping(const HexMapping& m, GridCell c) {
  const int y = m.kind == Mirror::LeftRight ? c.y : m.rowSum - c.y;
  const int half = m.kind == Mirror::TopBottom ? HalfColumn(c) : m.columnSum - HalfColumn(c);
  // Floor division: a half-column left of the grid must stay left of it.
  const int twice = half - (y & 1);
  return {twice >= 0 ? twice / 2 : -((1 - twice) / 2), y};
}

HexMapping GridMirror(Mirror m, int maxX, int maxY) {
  switch (m) {
    case Mirror::LeftRight:
      return {m, 2 * maxX, 0};
    case Mirror::TopBottom:
      return {m, 0, maxY - (maxY & 1)};
    case Mirror::Point:
      // Half-column and row sums must share their parity, or rows would swap shifts.
      return {m, 2 * maxX + (maxY & 1), maxY};
    case Mirror::Off:
      break;
  }
  return {};
}

std::optional<GridCell> MirrorOf(Mirror m, GridCell c, int maxX, int maxY) {
  if (m == Mirror::Off) return std::nullopt;
  const GridCell image = ApplyMapping(GridMirror(m, maxX, maxY), c);
  if (image.x < 0 || image.y < 0 || image.x > maxX || image.y > maxY) return std::nullopt;
  return image;
}

}  // namespace level
