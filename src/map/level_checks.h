// Whether a level can be played as drawn: both starts on tiles, a path of tiles
// between them, and no tiles cut off from both. The editor checks this before a
// save and the level tool for shipped levels.
#pragma once

#include <string>
#include <vector>

#include "map/hex_symmetry.h"
#include "map/level_codec.h"

namespace level {

struct PlayProblem {
  enum class Kind { StartOnHole, SameStart, StartsApart, Island };
  Kind kind;
  std::string message;
  int start = 0;                // 1 or 2 when the problem is about that start
  std::vector<GridCell> cells;  // the cells to mark, the first one named in the message
};

// Expects a complete level (both starts inside the grid).
std::vector<PlayProblem> CheckPlayable(const LevelData& level);

// 0 (a hole) outside the grid.
uint8_t TerrainAt(const LevelData& level, GridCell c);
// The up to six cells inside the grid that touch `c`.
std::vector<GridCell> NeighboursInside(const LevelData& level, GridCell c);

}  // namespace level
