/*
 * Stores the map column by column in one array and converts between cells, pixels and neighbours
 * on a hex grid with shifted odd rows. Drawing, hit testing and neighbour rules all depend on the
 * parity of the map row, so they must change together.
 */
#include "map/grid.h"

#include <algorithm>

void TMap::Resize(size_t columns, size_t rows) {
  if (columns == columns_ && rows == rows_) return;
  *this = Resized(columns, rows);
}

TMap TMap::Resized(size_t columns, size_t rows) const {
  TMap resized;
  resized.cells_.assign(columns * rows, TCell{});
  const size_t keepColumns = std::min(columns, columns_);
  const size_t keepRows = std::min(rows, rows_);
  for (size_t x = 0; x < keepColumns; ++x) {
    // A column's offset depends on the row count, so each is copied on its own: growing from 3 to
    // 5 rows moves column 2 from offset 6 to 10. Cells beyond the old size keep their default.
    std::copy_n(cells_.data() + x * rows_, keepRows, resized.cells_.data() + x * rows);
  }
  resized.columns_ = columns;
  resized.rows_ = rows;
  return resized;
}

bool TMap::operator==(const TMap& other) const {
  return columns_ == other.columns_ && rows_ == other.rows_ &&
         std::equal(cells_.begin(), cells_.end(), other.cells_.begin(), other.cells_.end());
}

TPixel TileOriginAt(int x, int y, int scrollX, int scrollY) {
  // The shift follows the parity of the map row, never of the screen row.
  return TPixel{kColumnPitch * (x - scrollX) + ((y & 1) ? kOddRowShift : 0),
                kMapTop + kRowPitch * (y - scrollY)};
}

std::optional<TCellPos> CellAtPointerAt(int mouseX, int mapMouseY, int scrollX, int scrollY, int maxX,
                                        int maxY) {
  const int column = mouseX / kColumnPitch;
  if (scrollX + column > maxX) return std::nullopt;
  const int y = scrollY + mapMouseY / kRowPitch;
  if (y > maxY) return std::nullopt;
  if ((y & 1) == 0) return TCellPos{uint16_t(scrollX + column), uint16_t(y)};
  // The strip left of a shifted row holds no tile. Without this check the negative difference
  // could truncate to column 0.
  if (mouseX < kOddRowShift) return std::nullopt;
  return TCellPos{uint16_t(scrollX + (mouseX - kOddRowShift) / kColumnPitch), uint16_t(y)};
}

// A cell is not its own neighbour. From (2,3) the row above offers columns 2 and 3, from (2,2)
// columns 1 and 2.
bool AreNeighbours(TCellPos a, TCellPos b) {
  const int ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
  if (by == ay) return bx == ax - 1 || bx == ax + 1;
  if (by != ay - 1 && by != ay + 1) return false;
  // Rows above and below: even rows reach left, odd rows reach right.
  return (ay & 1) ? (bx == ax || bx == ax + 1) : (bx == ax - 1 || bx == ax);
}

std::optional<TCellPos> HexNeighbour(TCellPos cell, HexDirection direction, int maxX, int maxY) {
  const int x = cell.X, y = cell.Y;
  // Rows above and below: even rows reach left, odd rows reach right.
  const int lx = (y & 1) ? x : x - 1;
  int nx = x, ny = y;
  switch (direction) {
    case HexDirection::UpLeft:
      nx = lx, ny = y - 1;
      break;
    case HexDirection::UpRight:
      nx = lx + 1, ny = y - 1;
      break;
    case HexDirection::Right:
      nx = x + 1;
      break;
    case HexDirection::DownRight:
      nx = lx + 1, ny = y + 1;
      break;
    case HexDirection::DownLeft:
      nx = lx, ny = y + 1;
      break;
    case HexDirection::Left:
      nx = x - 1;
      break;
  }
  // Checked while still signed, since -1 would become 65535 in a TCellPos.
  if (nx < 0 || ny < 0 || nx > maxX || ny > maxY) return std::nullopt;
  return TCellPos{uint16_t(nx), uint16_t(ny)};
}
