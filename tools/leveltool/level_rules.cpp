#include "level_rules.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "map/level_checks.h"

namespace leveltool {
namespace {

std::string Describe(Cell c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

Symmetry SymmetryOf(::level::Mirror m) {
  switch (m) {
    case ::level::Mirror::Point:
      return Symmetry::Point;
    case ::level::Mirror::LeftRight:
      return Symmetry::MirrorLeftRight;
    case ::level::Mirror::TopBottom:
      return Symmetry::MirrorTopBottom;
    case ::level::Mirror::Off:
      break;
  }
  return Symmetry::None;
}

// A mapping fixed by the sums of a cell's and its image's half-columns and rows (the game's own).
using Mapping = ::level::HexMapping;

// The mappings that can take start 1 to start 2; each one is fixed by the two starts.
std::vector<Mapping> CandidateMappings(const level::LevelData& level) {
  const Cell s1{level.Start1X, level.Start1Y}, s2{level.Start2X, level.Start2Y};
  std::vector<Mapping> candidates;
  candidates.push_back(
      {::level::Mirror::Point, ::level::HalfColumn(s1) + ::level::HalfColumn(s2), s1.y + s2.y});
  if (s1.y == s2.y)
    candidates.push_back({::level::Mirror::LeftRight, ::level::HalfColumn(s1) + ::level::HalfColumn(s2), 0});
  // A horizontal axis must run through a row of tile centres, or the shifted rows would not line up.
  if (::level::HalfColumn(s1) == ::level::HalfColumn(s2) && (s1.y + s2.y) % 2 == 0) {
    candidates.push_back({::level::Mirror::TopBottom, 0, s1.y + s2.y});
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
      if (TerrainAt(level, c) == TerrainAt(level, ::level::ApplyMapping(m, c))) continue;
      if (fit.breaks++ == 0) fit.firstBreak = c;
    }
  }
  return fit;
}

// The playability rules live with the game's own level code, shared with the editor.
void CheckPlayable(const level::LevelData& data, std::vector<Problem>& problems) {
  for (const level::PlayProblem& p : level::CheckPlayable(data)) {
    problems.push_back(
        {p.message, p.start, p.cells.empty() ? std::nullopt : std::optional<Cell>(p.cells.front())});
  }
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
  const Cell image = ::level::ApplyMapping(*nearest, nearestFit.firstBreak);
  problems.push_back({"not symmetric: " + std::string(SymmetryName(SymmetryOf(nearest->kind))) +
                          " symmetry, the nearest, " + "breaks at " + std::to_string(nearestFit.breaks) +
                          " cell(s), first " + Describe(nearestFit.firstBreak) + " (terrain " +
                          std::to_string(TerrainAt(level, nearestFit.firstBreak)) + ") against " +
                          Describe(image) + " (terrain " + std::to_string(TerrainAt(level, image)) + ")",
                      0, nearestFit.firstBreak});
}

}  // namespace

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
    if (Fit(level, m).breaks == 0) found.push_back(SymmetryOf(m.kind));
  }
  return found;
}

Symmetry FindSymmetry(const level::LevelData& level) {
  const auto found = FindSymmetries(level);
  return found.empty() ? Symmetry::None : found.front();
}

std::optional<level::HexMapping> FindSymmetryMapping(const level::LevelData& level) {
  for (const Mapping& m : CandidateMappings(level)) {
    if (Fit(level, m).breaks == 0) return m;
  }
  return std::nullopt;
}

std::vector<Problem> CheckStrict(const level::LevelData& level) {
  std::vector<Problem> problems;
  CheckPlayable(level, problems);
  CheckFairness(level, problems);
  CheckWholeOnScreen(level, problems);
  CheckSymmetry(level, problems);
  return problems;
}

}  // namespace leveltool
