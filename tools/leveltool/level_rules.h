// The rules a shipped level must meet beyond being loadable: both starts on distinct tiles joined by
// land, every tile one the screen can show whole, and a layout that is the same for both players.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/hex_symmetry.h"
#include "map/level_checks.h"
#include "map/level_codec.h"

namespace leveltool {

using Cell = level::GridCell;

// 0 (a hole) for positions outside the grid, so that callers can treat the border as water.
using level::TerrainAt;

// The up to six cells inside the grid that touch `c` (odd rows are shifted half a tile right).
inline std::vector<Cell> Neighbours(const level::LevelData& data, Cell c) {
  return level::NeighboursInside(data, c);
}

// Steps between two cells on an open hex grid, ignoring holes.
int HexDistance(Cell a, Cell b);

enum class Symmetry { None, Point, MirrorLeftRight, MirrorTopBottom };
const char* SymmetryName(Symmetry s);

// The point and mirror symmetries of the hex grid that take start 1 to start 2 and every tile to a tile
// of the same terrain. The starts fix where the centre or the axis must lie.
std::vector<Symmetry> FindSymmetries(const level::LevelData& level);
// The first of them, or None.
Symmetry FindSymmetry(const level::LevelData& level);
// The cell mapping of that first symmetry (it takes start 1 to start 2), or none.
std::optional<level::HexMapping> FindSymmetryMapping(const level::LevelData& level);

struct Problem {
  std::string message;
  int start = 0;             // 1 or 2 when the problem is about that start
  std::optional<Cell> cell;  // the first offending cell, when there is one
};

// Columns the game's screen shows side by side (1024 pixels at a pitch of 64).
inline constexpr int kScreenColumns = 16;

// Expects a level that DecodeLevel accepted (starts inside, cells complete).
std::vector<Problem> CheckStrict(const level::LevelData& level);

}  // namespace leveltool
