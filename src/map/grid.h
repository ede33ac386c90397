// The level's grid of hexagonal cells in offset rows (odd rows shifted right
// by half a tile) and its pure geometry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct TCell {
  uint8_t Terrain;  // 0 a hole, 1..9 the kind of tile
  uint8_t Element;  // 0..2
  uint8_t Life;     // round ends the tile still survives while owned
  uint8_t Owner;    // 0 neutral, 1 or 2
  uint8_t Units;    // snakes on the tile
  bool operator==(const TCell&) const = default;
};
static_assert(sizeof(TCell) == 5);

// One contiguous block of cells, column by column, addressed Map[x][y].
class TMap {
 public:
  TMap() : cells_(1, TCell{}) {}
  TCell* operator[](size_t x) { return cells_.data() + x * rows_; }
  const TCell* operator[](size_t x) const { return cells_.data() + x * rows_; }
  size_t Columns() const { return columns_; }
  size_t Rows() const { return rows_; }
  // Cells at positions kept by the new size keep all fields; new cells are zero.
  void Resize(size_t columns, size_t rows);
  // Same size and every field of every cell equal.
  bool operator==(const TMap& other) const;
  // A copy at another size, as Resize would leave it; throws std::bad_alloc when it cannot be held.
  TMap Resized(size_t columns, size_t rows) const;
  // Cell number `i` in storage order, the order of a level file: column by column.
  TCell& CellAt(size_t i) { return cells_[i]; }

 private:
  std::vector<TCell> cells_;
  size_t columns_ = 1;
  size_t rows_ = 1;
};

struct TCellPos {
  uint16_t X = 0;
  uint16_t Y = 0;
  bool operator==(const TCellPos&) const = default;
};

// Screen geometry of the map view, in pixels.
inline constexpr int kColumnPitch = 64;
inline constexpr int kRowPitch = 48;
inline constexpr int kMapTop = 192;
inline constexpr int kOddRowShift = 32;

struct TPixel {
  int X = 0;
  int Y = 0;
  bool operator==(const TPixel&) const = default;
};

// Top-left corner of the tile picture of cell (x, y) for the given scroll.
TPixel TileOriginAt(int x, int y, int scrollX, int scrollY);

// The cell under a pointer position of the map view, or none.
std::optional<TCellPos> CellAtPointerAt(int mouseX, int mapMouseY, int scrollX, int scrollY, int maxX,
                                        int maxY);

// Whether two cells are adjacent hexagons.
bool AreNeighbours(TCellPos a, TCellPos b);

// The six hexagon directions, clockwise from up-left.
enum class HexDirection : uint8_t { UpLeft, UpRight, Right, DownRight, DownLeft, Left };
// The neighbour of `cell` in `direction` inside a board of (maxX + 1) x (maxY + 1) cells, or none.
std::optional<TCellPos> HexNeighbour(TCellPos cell, HexDirection direction, int maxX, int maxY);
