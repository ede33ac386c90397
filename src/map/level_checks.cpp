/*
 * Judges a drawn level by flood filling its tiles across hexagon neighbours. CheckPlayable tests
 * both start cells, then spreads from them over one shared `seen` table, so that tiles still
 * unmarked afterwards form islands. Each island is flooded in turn with the same table and
 * reported once. Problems are collected rather than stopping at the first, and an empty list means
 * none was found.
 */
#include "map/level_checks.h"

#include <deque>

#include "i18n/tr.h"

namespace level {
namespace {

bool Inside(const LevelData& level, GridCell c) {
  return c.x >= 0 && c.y >= 0 && c.x <= level.MaxX && c.y <= level.MaxY;
}

// Needs a cell inside the grid: with MaxY = 4, (2, 3) gives 2 * 5 + 3 = 13, but (2, 5) would give
// 15, which is cell (3, 0).
size_t IndexOf(const LevelData& level, GridCell c) {
  return size_t(c.x) * (level.MaxY + 1u) + size_t(c.y);
}

std::string Describe(GridCell c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// Marks every tile joined to `from` by tiles; `from` must be a tile.
void Flood(const LevelData& level, GridCell from, std::vector<bool>& seen, std::vector<GridCell>* found) {
  std::deque<GridCell> queue{from};
  // Cells are marked when queued, not when taken out, so none is queued twice and `found` holds no
  // duplicates.
  seen[IndexOf(level, from)] = true;
  while (!queue.empty()) {
    const GridCell c = queue.front();
    queue.pop_front();
    if (found) found->push_back(c);
    for (GridCell n : NeighboursInside(level, c)) {
      if (TerrainAt(level, n) == 0 || seen[IndexOf(level, n)]) continue;
      seen[IndexOf(level, n)] = true;
      queue.push_back(n);
    }
  }
}

}  // namespace

uint8_t TerrainAt(const LevelData& level, GridCell c) {
  return Inside(level, c) ? level.Terrain[IndexOf(level, c)] : 0;
}

std::vector<GridCell> NeighboursInside(const LevelData& level, GridCell c) {
  const int up = c.y - 1, down = c.y + 1;
  // Odd rows sit half a tile to the right: (2, 1) touches columns 2 and 3 above and below, while
  // (2, 2) touches 1 and 2.
  const int left = (c.y & 1) ? c.x : c.x - 1;  // the two columns touched in the rows above and below
  const GridCell all[] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {left, up},
                          {left + 1, up}, {left, down},   {left + 1, down}};
  std::vector<GridCell> inside;
  for (GridCell n : all) {
    if (Inside(level, n)) inside.push_back(n);
  }
  return inside;
}

std::vector<PlayProblem> CheckPlayable(const LevelData& level) {
  std::vector<PlayProblem> problems;
  const GridCell starts[] = {{level.Start1X, level.Start1Y}, {level.Start2X, level.Start2Y}};
  bool onTiles = true;
  for (int i = 0; i < 2; ++i) {
    if (TerrainAt(level, starts[i]) != 0) continue;
    onTiles = false;
    problems.push_back({PlayProblem::Kind::StartOnHole,
                        i18n::Format(Tr("start %d %s is on a hole"), i + 1, Describe(starts[i]).c_str()),
                        i + 1,
                        {starts[i]}});
  }
  if (starts[0] == starts[1]) {
    problems.push_back(
        {PlayProblem::Kind::SameStart, Tr("both starts are on the same cell"), 2, {starts[1]}});
  }

  std::vector<bool> seen(level.Terrain.size(), false);
  if (onTiles) {
    Flood(level, starts[0], seen, nullptr);
    if (!seen[IndexOf(level, starts[1])]) {
      problems.push_back({PlayProblem::Kind::StartsApart,
                          Tr("no path of tiles joins start 1 and start 2"),
                          2,
                          {starts[1], starts[0]}});
      // Marks the second start's land too, or the scan below would report it as an island.
      Flood(level, starts[1], seen, nullptr);
    }
  } else {
    // With a start on a hole no missing path is reported, but the land of a start that is on a
    // tile must still count as reached.
    for (GridCell s : starts) {
      if (TerrainAt(level, s) != 0 && !seen[IndexOf(level, s)]) Flood(level, s, seen, nullptr);
    }
  }
  // Whatever no start reaches is land nobody can ever take.
  for (int x = 0; x <= level.MaxX; ++x) {
    for (int y = 0; y <= level.MaxY; ++y) {
      const GridCell c{x, y};
      if (TerrainAt(level, c) == 0 || seen[IndexOf(level, c)]) continue;
      PlayProblem island{PlayProblem::Kind::Island, "", 0, {}};
      // The flood takes `c` out first, so the cell named in the message is also the first in
      // `cells`.
      Flood(level, c, seen, &island.cells);
      // The untranslated text keeps its "(s)"; a catalogue gives each count its form.
      island.message =
          i18n::Format(TrN("%zu tile(s) from %s cannot be reached from either start",
                           "%zu tile(s) from %s cannot be reached from either start", island.cells.size()),
                       island.cells.size(), Describe(c).c_str());
      problems.push_back(std::move(island));
    }
  }
  return problems;
}

}  // namespace level
