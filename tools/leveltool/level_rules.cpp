#include "level_rules.h"

#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

namespace leveltool {
namespace {

bool Inside(const level::LevelData& level, Cell c) {
  return c.x >= 0 && c.y >= 0 && c.x <= level.MaxX && c.y <= level.MaxY;
}

size_t IndexOf(const level::LevelData& level, Cell c) {
  return static_cast<size_t>(c.x) * (level.MaxY + 1u) + static_cast<size_t>(c.y);
}

std::string Describe(Cell c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// Positions are compared in half-tile units across (2x, plus 1 on odd rows) so that a mirror or a
// half-turn of the shifted rows stays in whole numbers.
int HalfColumn(Cell c) {
  return 2 * c.x + (c.y & 1);
}

struct Mapping {
  Symmetry kind;
  int columnSum;  // half-columns of a cell and its image add up to this
  int rowSum;     // rows of a cell and its image add up to this (point and top-bottom only)
};

Cell Apply(const Mapping& m, Cell c) {
  const int y = m.kind == Symmetry::MirrorLeftRight ? c.y : m.rowSum - c.y;
  const int half = m.kind == Symmetry::MirrorTopBottom ? HalfColumn(c) : m.columnSum - HalfColumn(c);
  return {(half - (y & 1)) / 2, y};
}

// The mappings that can take start 1 to start 2; each one is fixed by the two starts.
std::vector<Mapping> CandidateMappings(const level::LevelData& level) {
  const Cell s1{level.Start1X, level.Start1Y}, s2{level.Start2X, level.Start2Y};
  std::vector<Mapping> candidates;
  candidates.push_back({Symmetry::Point, HalfColumn(s1) + HalfColumn(s2), s1.y + s2.y});
  if (s1.y == s2.y) candidates.push_back({Symmetry::MirrorLeftRight, HalfColumn(s1) + HalfColumn(s2), 0});
  // A horizontal axis must run through a row of tile centres, or the shifted rows would not line up.
  if (HalfColumn(s1) == HalfColumn(s2) && (s1.y + s2.y) % 2 == 0) {
    candidates.push_back({Symmetry::MirrorTopBottom, 0, s1.y + s2.y});
  }
  return candidates;
}

struct MappingFit {
  int breaks = 0;
  Cell firstBreak;
};

MappingFit Fit(const level::LevelData& level, const Mapping& m) {
  MappingFit fit;
  for (int x = 0; x <= level.MaxX; ++x) {
    for (int y = 0; y <= level.MaxY; ++y) {
      const Cell c{x, y};
      if (TerrainAt(level, c) == TerrainAt(level, Apply(m, c))) continue;
      if (fit.breaks++ == 0) fit.firstBreak = c;
    }
  }
  return fit;
}

void CheckStarts(const level::LevelData& level, std::vector<Problem>& problems) {
  const Cell starts[] = {{level.Start1X, level.Start1Y}, {level.Start2X, level.Start2Y}};
  for (int i = 0; i < 2; ++i) {
    if (TerrainAt(level, starts[i]) == 0) {
      problems.push_back(
          {"start " + std::to_string(i + 1) + " " + Describe(starts[i]) + " is on a hole", i + 1, starts[i]});
    }
  }
  if (starts[0] == starts[1]) problems.push_back({"both starts are on the same cell", 2, starts[1]});
}

void CheckConnected(const level::LevelData& level, std::vector<Problem>& problems) {
  const Cell from{level.Start1X, level.Start1Y}, to{level.Start2X, level.Start2Y};
  if (TerrainAt(level, from) == 0 || TerrainAt(level, to) == 0) return;  // already reported
  std::vector<bool> seen(level.Terrain.size(), false);
  std::deque<Cell> queue{from};
  seen[IndexOf(level, from)] = true;
  while (!queue.empty()) {
    const Cell c = queue.front();
    queue.pop_front();
    if (c == to) return;
    for (Cell n : Neighbours(level, c)) {
      if (TerrainAt(level, n) == 0 || seen[IndexOf(level, n)]) continue;
      seen[IndexOf(level, n)] = true;
      queue.push_back(n);
    }
  }
  problems.push_back({"no path of tiles joins start 1 and start 2", 2, to});
}

// The fairness measure: each player sees the same land at the same distances from their start.
void CheckFairness(const level::LevelData& level, std::vector<Problem>& problems) {
  const Cell starts[] = {{level.Start1X, level.Start1Y}, {level.Start2X, level.Start2Y}};
  std::map<std::pair<int, int>, int> balance;  // (terrain, distance) -> player 1's tiles minus player 2's
  for (int x = 0; x <= level.MaxX; ++x) {
    for (int y = 0; y <= level.MaxY; ++y) {
      const uint8_t t = TerrainAt(level, {x, y});
      if (t == 0) continue;
      ++balance[{t, HexDistance(starts[0], {x, y})}];
      --balance[{t, HexDistance(starts[1], {x, y})}];
    }
  }
  for (const auto& [key, difference] : balance) {
    if (difference == 0) continue;
    problems.push_back({"unfair: player " + std::string(difference > 0 ? "1" : "2") + " has " +
                            std::to_string(std::abs(difference)) + " more tile(s) of terrain " +
                            std::to_string(key.first) + " at distance " + std::to_string(key.second) +
                            " from their start",
                        0, std::nullopt});
    return;
  }
}

// The game's 1024-pixel screen shows 16 columns. In a level that wide or wider the view stops with the
// last column in its last screen column, where an odd row's half-tile shift puts the tile past the
// screen's edge: its count and icon are cut, however far the player scrolls.
void CheckWholeOnScreen(const level::LevelData& level, std::vector<Problem>& problems) {
  if (level.MaxX + 1 < kScreenColumns) return;
  for (int y = 1; y <= level.MaxY; y += 2) {
    const Cell c{level.MaxX, y};
    if (TerrainAt(level, c) == 0) continue;
    problems.push_back({"tile " + Describe(c) + " can never be shown whole: in a level of " +
                            std::to_string(kScreenColumns) +
                            " or more columns the last cell of an odd row must be a hole",
                        0, c});
    return;
  }
}

void CheckSymmetry(const level::LevelData& level, std::vector<Problem>& problems) {
  if (FindSymmetry(level) != Symmetry::None) return;
  const Mapping* nearest = nullptr;
  MappingFit nearestFit;
  const auto candidates = CandidateMappings(level);
  for (const Mapping& m : candidates) {
    const MappingFit fit = Fit(level, m);
    if (nearest == nullptr || fit.breaks < nearestFit.breaks) nearest = &m, nearestFit = fit;
  }
  const Cell image = Apply(*nearest, nearestFit.firstBreak);
  problems.push_back({"not symmetric: " + std::string(SymmetryName(nearest->kind)) +
                          " symmetry, the nearest, " + "breaks at " + std::to_string(nearestFit.breaks) +
                          " cell(s), first " + Describe(nearestFit.firstBreak) + " (terrain " +
                          std::to_string(TerrainAt(level, nearestFit.firstBreak)) + ") against " +
                          Describe(image) + " (terrain " + std::to_string(TerrainAt(level, image)) + ")",
                      0, nearestFit.firstBreak});
}

}  // namespace

uint8_t TerrainAt(const level::LevelData& level, Cell c) {
  return Inside(level, c) ? level.Terrain[IndexOf(level, c)] : 0;
}

std::vector<Cell> Neighbours(const level::LevelData& level, Cell c) {
  const int up = c.y - 1, down = c.y + 1;
  const int left = (c.y & 1) ? c.x : c.x - 1;  // the two columns touched in the rows above and below
  const Cell all[] = {{c.x - 1, c.y}, {c.x + 1, c.y}, {left, up},
                      {left + 1, up}, {left, down},   {left + 1, down}};
  std::vector<Cell> inside;
  for (Cell n : all) {
    if (Inside(level, n)) inside.push_back(n);
  }
  return inside;
}

int HexDistance(Cell a, Cell b) {
  // Axial coordinates: q = x - floor(y / 2) turns the shifted rows into a skewed grid.
  const int qa = a.x - (a.y - (a.y & 1)) / 2, qb = b.x - (b.y - (b.y & 1)) / 2;
  const int dq = qa - qb, dr = a.y - b.y;
  return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

const char* SymmetryName(Symmetry s) {
  switch (s) {
    case Symmetry::None:
      return "none";
    case Symmetry::Point:
      return "point";
    case Symmetry::MirrorLeftRight:
      return "mirror left-right";
    case Symmetry::MirrorTopBottom:
      return "mirror top-bottom";
  }
  return "none";
}

std::vector<Symmetry> FindSymmetries(const level::LevelData& level) {
  std::vector<Symmetry> found;
  for (const Mapping& m : CandidateMappings(level)) {
    if (Fit(level, m).breaks == 0) found.push_back(m.kind);
  }
  return found;
}

Symmetry FindSymmetry(const level::LevelData& level) {
  const auto found = FindSymmetries(level);
  return found.empty() ? Symmetry::None : found.front();
}

std::vector<Problem> CheckStrict(const level::LevelData& level) {
  std::vector<Problem> problems;
  CheckStarts(level, problems);
  CheckConnected(level, problems);
  CheckFairness(level, problems);
  CheckWholeOnScreen(level, problems);
  CheckSymmetry(level, problems);
  return problems;
}

}  // namespace leveltool
