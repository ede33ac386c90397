// Mirror images on the hex grid, the playability checks and generated levels.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "map/hex_symmetry.h"
#include "map/level_checks.h"
#include "map/level_generator.h"

namespace {

using level::GridCell;
using level::Mirror;

// Counts hex steps between two cells. Odd rows are shifted half a cell to the right, so the column
// is first turned into a slanted coordinate in which the six neighbours have fixed offsets. For
// (0, 1) and (1, 0): qa = 0, qb = 1, dq = -1, dr = 1, giving (1 + 1 + 0) / 2 = 1, so they touch.
// Rows must not be negative, or the halving would round the wrong way.
int Distance(GridCell a, GridCell b) {
  const int qa = a.x - (a.y - (a.y & 1)) / 2, qb = b.x - (b.y - (b.y & 1)) / 2;
  const int dq = qa - qb, dr = a.y - b.y;
  return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

// Every mode on odd and even sizes: an image is an image's image, neighbours stay
// neighbours (so distances, and with them fairness, are kept), and only the cells
// the mode gives up have none.
TEST(HexSymmetry, MirrorsKeepTheHexGeometryOnOddAndEvenSizes) {
  for (Mirror m : {Mirror::LeftRight, Mirror::TopBottom, Mirror::Point}) {
    for (auto [maxX, maxY] : {std::array{15, 13}, {10, 10}, {11, 12}, {4, 3}}) {
      SCOPED_TRACE(std::string(level::MirrorName(m)) + " " + std::to_string(maxX) + "x" +
                   std::to_string(maxY));
      int without = 0;
      for (int x = 0; x <= maxX; ++x) {
        for (int y = 0; y <= maxY; ++y) {
          const auto image = level::MirrorOf(m, {x, y}, maxX, maxY);
          if (!image) {
            ++without;
            continue;
          }
          // Mirroring twice must return to the start. ASSERT also covers an image that has no
          // image of its own.
          ASSERT_EQ(level::MirrorOf(m, *image, maxX, maxY), (GridCell{x, y}));
          for (GridCell other : {GridCell{0, 0}, GridCell{maxX / 2, maxY / 2}, GridCell{maxX - 1, 1}}) {
            // The reference cell may itself lack an image under this mode; there is then no
            // distance to compare.
            if (const auto otherImage = level::MirrorOf(m, other, maxX, maxY)) {
              ASSERT_EQ(Distance(*image, *otherImage), Distance({x, y}, other)) << x << "," << y;
            }
          }
        }
      }
      const int rows = maxY + 1;
      // With maxX 15 and maxY 13 there are 14 rows: left-right gives up 7 cells, top-bottom 16 and
      // point 0. With 11 rows the counts are 5, 0 and 5, because a mirror that keeps a row's shift
      // cannot place the last cell of a shifted row.
      const int expected = m == Mirror::LeftRight   ? rows / 2  // each shifted row's last cell
                           : m == Mirror::TopBottom ? (rows % 2 == 0 ? maxX + 1 : 0)  // the last row
                                                    : (rows % 2 == 1 ? rows / 2 : 0);
      EXPECT_EQ(without, expected);
    }
  }
  EXPECT_EQ(level::MirrorOf(Mirror::Off, {1, 1}, 5, 5), std::nullopt);
  // A left-right mirror of a shifted row is not a plain column flip.
  EXPECT_EQ(level::MirrorOf(Mirror::LeftRight, {0, 1}, 15, 13), (GridCell{14, 1}));
  // Row 0 is not shifted, so column 0 goes to 15, while in shifted row 1 it goes to 14.
  EXPECT_EQ(level::MirrorOf(Mirror::LeftRight, {0, 0}, 15, 13), (GridCell{15, 0}));
}

// Small levels drawn as text: '.' a hole, a digit a tile; 1 and 2 mark the starts'
// cells as tiles of terrain 1 ('a' and 'b' put a start on a hole).
level::LevelData Parse(const std::vector<std::string>& rows) {
  level::LevelData d;
  // The first row sets the width, so rows must not be empty and no later row may be longer. 'S'
  // and 'T' put starts 1 and 2 on terrain 1, 'a' and 'b' put them on holes.
  d.MaxX = uint16_t(rows[0].size() - 1);
  d.MaxY = uint16_t(rows.size() - 1);
  d.Terrain.assign(rows[0].size() * rows.size(), 0);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      // Text comes row by row but Terrain is stored by column. In {"S44T", "5..6"} the 6 at (3, 1)
      // goes to 3 * 2 + 1 = 7, the last of 8 cells.
      uint8_t& t = d.Terrain[x * rows.size() + y];
      if (c == 'S' || c == 'a') d.Start1X = uint16_t(x), d.Start1Y = uint16_t(y);
      if (c == 'T' || c == 'b') d.Start2X = uint16_t(x), d.Start2Y = uint16_t(y);
      t = (c == 'S' || c == 'T') ? 1 : (c >= '1' && c <= '9') ? uint8_t(c - '0') : 0;
    }
  }
  return d;
}

TEST(LevelChecks, SmallBrokenLevelsNameTheirProblemsAndCells) {
  using Kind = level::PlayProblem::Kind;
  // The entries of kinds and firstCells run in parallel, in the order CheckPlayable reports its
  // problems.
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Kind> kinds;
    std::vector<GridCell> firstCells;
  } cases[] = {
      {"playable", {"S44T", "5..6"}, {}, {}},
      // Row 1 is shifted: (0, 1) touches (0, 0) and (1, 0).
      {"joined across a shifted row", {"S.T.", "77.."}, {}, {}},
      {"start 1 on a hole", {"a4T.", "...."}, {Kind::StartOnHole}, {{0, 0}}},
      {"both on holes, the land an island",
       {"a.b.", "...9"},
       {Kind::StartOnHole, Kind::StartOnHole, Kind::Island},
       {{0, 0}, {2, 0}, {3, 1}}},
      {"apart", {"S.T.", "...."}, {Kind::StartsApart}, {{2, 0}}},
      {"an island", {"S3T.", "....", "..88"}, {Kind::Island}, {{2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = level::CheckPlayable(Parse(c.rows));
    // A count mismatch must stop here, since i indexes both expected lists below.
    ASSERT_EQ(problems.size(), c.kinds.size());
    for (size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].kind, c.kinds[i]) << problems[i].message;
      ASSERT_FALSE(problems[i].cells.empty());
      EXPECT_EQ(problems[i].cells.front(), c.firstCells[i]) << problems[i].message;
    }
  }
  const auto island = level::CheckPlayable(Parse({"S3T.", "....", "..88"}));
  EXPECT_EQ(island[0].message, "2 tile(s) from (2, 2) cannot be reached from either start");
  EXPECT_EQ(island[0].cells.size(), 2u);
}

TEST(LevelGenerator, LevelsArePointSymmetricJoinedAndUseEveryKind) {
  std::set<std::vector<uint8_t>> seen;
  for (auto [maxX, maxY] : {std::array{15, 13}, {10, 10}, {30, 11}, {3, 2}}) {
    for (uint64_t seed = 0; seed < 25; ++seed) {
      SCOPED_TRACE(std::to_string(maxX) + "x" + std::to_string(maxY) + " seed " + std::to_string(seed));
      const auto made = level::GenerateLevel(uint16_t(maxX), uint16_t(maxY), seed);
      ASSERT_TRUE(made.has_value());
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(level::CheckPlayable(*made).empty()) << level::CheckPlayable(*made).front().message;
      EXPECT_EQ(level::MirrorOf(Mirror::Point, {made->Start1X, made->Start1Y}, maxX, maxY),
                (GridCell{made->Start2X, made->Start2Y}));
      std::set<uint8_t> kinds;
      for (int x = 0; x <= maxX; ++x) {
        for (int y = 0; y <= maxY; ++y) {
          const uint8_t t = level::TerrainAt(*made, {x, y});
          if (t) kinds.insert(t);
          const auto image = level::MirrorOf(Mirror::Point, {x, y}, maxX, maxY);
          // A cell without an image must be a hole, since no partner could balance it. On the 4 x
          // 3 grid that is the last cell of shifted row 1, (3, 1).
          ASSERT_EQ(t, image ? level::TerrainAt(*made, *image) : 0) << x << "," << y;
        }
      }
      // The 4 x 3 grid is left out: its 11 cells with images form 5 pairs and a centre, room for
      // at most 6 kinds.
      if (maxX >= 10) {
        EXPECT_EQ(kinds.size(), 9u);
      }
      // The same seed, the same level.
      EXPECT_EQ(level::GenerateLevel(uint16_t(maxX), uint16_t(maxY), seed)->Terrain, made->Terrain);
      seen.insert(made->Terrain);
    }
  }
  // Four sizes with 25 seeds make 100 levels, so up to 24 repeats are tolerated.
  EXPECT_GT(seen.size(), 75u) << "seeds give different levels";
  EXPECT_FALSE(level::GenerateLevel(2, 5, 1).has_value()) << "too narrow for two starts";
}

}  // namespace
