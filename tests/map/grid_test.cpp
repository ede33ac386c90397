#include "map/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "support/game_fixture.h"

namespace {

// --- Cell to pixel -----------------------------------------------------------

TEST(TileOrigin, PlacesCellsByColumnAndRowPitchWithOddRowsShifted) {
  struct Case {
    int x, y, scrollX, scrollY;
    TPixel expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, {0, 192}},   {1, 0, 0, 0, {64, 192}},    {0, 1, 0, 0, {32, 240}},
      {3, 5, 0, 0, {224, 432}}, {15, 11, 0, 0, {992, 720}}, {4, 4, 2, 3, {128, 240}},
      {4, 3, 2, 3, {160, 192}},  // odd map row in the top screen row: still shifted
      {0, 0, 1, 1, {-64, 144}},  // outside the view: the corner lies outside the map area
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "cell " << c.x << "," << c.y << " scroll " << c.scrollX << "," << c.scrollY);
    EXPECT_EQ(TileOriginAt(c.x, c.y, c.scrollX, c.scrollY), c.expected);
  }
}

TEST(TileOrigin, ScrollingByOneRowMovesEveryTileStraightUp) {
  for (int y = 1; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) {
      const TPixel before = TileOriginAt(x, y, 0, 0);
      const TPixel after = TileOriginAt(x, y, 0, 1);
      EXPECT_EQ(after.X, before.X) << x << "," << y;
      EXPECT_EQ(after.Y, before.Y - 48) << x << "," << y;
    }
  }
}

// --- Pixel to cell -----------------------------------------------------------

struct PointerCase {
  const char* what;
  int mouseX, mapMouseY, scrollX, scrollY, maxX, maxY;
  std::optional<TCellPos> expected;
};

TEST(CellAtPointer, BandAndStripEdges) {
  const std::optional<TCellPos> none;
  const PointerCase cases[] = {
      {"top-left pixel", 0, 0, 0, 0, 15, 13, TCellPos{0, 0}},
      {"last pixel of the first band", 63, 47, 0, 0, 15, 13, TCellPos{0, 0}},
      {"next column on an even row", 64, 0, 0, 0, 15, 13, TCellPos{1, 0}},
      {"first pixel of the second band", 63, 48, 0, 0, 15, 13, TCellPos{0, 1}},
      {"strip left of a shifted row", 31, 48, 0, 0, 15, 13, none},
      {"strip left of a shifted row, band's last pixel", 0, 95, 0, 0, 15, 13, none},
      {"first pixel of a shifted row", 32, 48, 0, 0, 15, 13, TCellPos{0, 1}},
      {"last pixel of a shifted tile", 95, 48, 0, 0, 15, 13, TCellPos{0, 1}},
      {"next shifted tile", 96, 48, 0, 0, 15, 13, TCellPos{1, 1}},
      {"band below a shifted row", 31, 96, 0, 0, 15, 13, TCellPos{0, 2}},
      {"last column of an even row", 1023, 0, 0, 0, 15, 13, TCellPos{15, 0}},
      // Half of tile (15, 1) is drawn under x 992..1023, but column 1023 div 64 = 15 is tested first.
      {"shifted row, left half of the last tile", 991, 48, 0, 0, 15, 13, TCellPos{14, 1}},
      {"shifted row, right half of the last tile", 1000, 48, 0, 0, 15, 13, TCellPos{15, 1}},
      {"small grid, right half of a shifted last tile", 300, 48, 0, 0, 3, 5, none},
      {"small grid, left half of a shifted last tile", 255, 48, 0, 0, 3, 5, TCellPos{3, 1}},
      {"right of the last column", 256, 0, 0, 0, 3, 5, none},
      {"below the last row", 10, 240, 0, 0, 3, 4, none},
      {"last row", 10, 239, 0, 0, 3, 4, TCellPos{0, 4}},
      {"scrolled view, even row", 70, 60, 4, 3, 30, 20, TCellPos{5, 4}},
      {"scrolled view, shifted row", 100, 10, 4, 3, 30, 20, TCellPos{5, 3}},
      {"scrolled view, left half of a shifted tile", 70, 10, 4, 3, 30, 20, TCellPos{4, 3}},
      {"scrolled view, strip left of a shifted row", 31, 10, 4, 3, 30, 20, none},
      {"scrolled to the grid's end", 64, 0, 29, 0, 30, 20, TCellPos{30, 0}},
      {"scrolled past the grid's end", 128, 0, 29, 0, 30, 20, none},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CellAtPointerAt(c.mouseX, c.mapMouseY, c.scrollX, c.scrollY, c.maxX, c.maxY), c.expected);
  }
}

// Every pixel of a cell's band interval maps back to that cell, for every parity and scroll.
TEST(CellAtPointer, IsTheInverseOfTileOriginOverTheWholeView) {
  for (int scrollY : {0, 1}) {
    for (int y = scrollY; y < scrollY + 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        const TPixel o = TileOriginAt(x, y, 0, scrollY);
        for (int dx : {0, 31, 32, 63}) {
          for (int dy : {0, 47}) {
            const int mouseX = o.X + dx;
            if (mouseX > 1023) continue;  // beyond the screen
            SCOPED_TRACE(::testing::Message() << x << "," << y << " +" << dx << "," << dy);
            const auto hit = CellAtPointerAt(mouseX, o.Y - 192 + dy, 0, scrollY, 20, 20);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(*hit, (TCellPos{uint16_t(x), uint16_t(y)}));
          }
        }
      }
    }
  }
}

// --- Neighbours --------------------------------------------------------------

TEST(AreNeighbours, KnownPairs) {
  struct Case {
    TCellPos a, b;
    bool expected;
  };
  const Case cases[] = {
      {{3, 4}, {2, 5}, true},
      {{4, 5}, {4, 4}, true},
      {{3, 4}, {4, 5}, false},
      {{3, 5}, {4, 4}, true},
      {{3, 5}, {2, 4}, false},
      {{3, 4}, {3, 4}, false},
      {{3, 4}, {5, 4}, false},
      {{3, 4}, {3, 6}, false},
      {{0, 0}, {0, 1}, true},
      {{0, 1}, {0, 0}, true},
      {{0, 1}, {1, 0}, true},
      {{1, 0}, {0, 1}, true},
      // No wrap-around at the edges of the coordinate range.
      {{0, 0}, {65535, 0}, false},
      {{0, 0}, {65535, 1}, false},
      {{0, 1}, {0, 65535}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a.X << "," << c.a.Y << " / " << c.b.X << "," << c.b.Y);
    EXPECT_EQ(AreNeighbours(c.a, c.b), c.expected);
  }
}

// Hexagons are neighbours exactly when their centres are one tile apart on screen (64 pixels
// sideways, or 32 across and 48 down: about 58), and every other pair is at least 96 apart.
TEST(AreNeighbours, MatchesTheDrawnTiles) {
  constexpr int kSize = 9;
  for (int ax = 0; ax < kSize; ++ax) {
    for (int ay = 0; ay < kSize; ++ay) {
      int count = 0;
      for (int bx = 0; bx < kSize; ++bx) {
        for (int by = 0; by < kSize; ++by) {
          const TPixel pa = TileOriginAt(ax, ay, 0, 0), pb = TileOriginAt(bx, by, 0, 0);
          const double distance = std::hypot(pa.X - pb.X, pa.Y - pb.Y);
          const bool touching = distance > 0 && distance <= 64;
          const TCellPos a{uint16_t(ax), uint16_t(ay)}, b{uint16_t(bx), uint16_t(by)};
          ASSERT_EQ(AreNeighbours(a, b), touching) << ax << "," << ay << " / " << bx << "," << by;
          count += touching;
        }
      }
      const bool inner = ax > 0 && ay > 0 && ax < kSize - 1 && ay < kSize - 1;
      if (inner) {
        EXPECT_EQ(count, 6) << ax << "," << ay;
      }
    }
  }
}

// --- Resizing ----------------------------------------------------------------

// Every field depends on both coordinates, so a column/row mix-up or a shifted copy shows.
TCell Marked(size_t x, size_t y) {
  return TCell{uint8_t(1 + (x + y) % 9), uint8_t((x * 3 + y) % 3), uint8_t(x * 16 + y), uint8_t(1 + x % 2),
               uint8_t(200 + y)};
}

void Fill(TMap& map) {
  for (size_t x = 0; x < map.Columns(); ++x)
    for (size_t y = 0; y < map.Rows(); ++y) map[x][y] = Marked(x, y);
}

bool Same(const TCell& a, const TCell& b) {
  return a.Terrain == b.Terrain && a.Element == b.Element && a.Life == b.Life && a.Owner == b.Owner &&
         a.Units == b.Units;
}

// Cells inside keep x keepColumns x keepRows keep their marks; every other cell is all zero.
void ExpectKeptAndZero(const TMap& map, size_t keepColumns, size_t keepRows) {
  for (size_t x = 0; x < map.Columns(); ++x) {
    for (size_t y = 0; y < map.Rows(); ++y) {
      const bool kept = x < keepColumns && y < keepRows;
      ASSERT_TRUE(Same(map[x][y], kept ? Marked(x, y) : TCell{})) << x << "," << y;
    }
  }
}

TEST(ResizeMap, KeepsSharedCellsAndZeroesNewOnes) {
  struct Step {
    size_t columns, rows;
    size_t keepColumns, keepRows;  // the marked block that must survive
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"grow by four columns", {{20, 14, 16, 14}}},
      {"shrink and grow back: the dropped columns return as holes", {{12, 14, 12, 14}, {16, 14, 12, 14}}},
      {"shrink and grow back rows", {{16, 10, 16, 10}, {16, 14, 16, 10}}},
      {"more columns, fewer rows at once", {{21, 9, 16, 9}}},
      {"fewer columns, more rows at once", {{5, 30, 5, 14}}},
      {"down to one cell and back", {{1, 1, 1, 1}, {16, 14, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMap map;
    map.Resize(16, 14);
    Fill(map);
    for (const Step& s : c.steps) {
      map.Resize(s.columns, s.rows);
      ASSERT_EQ(map.Columns(), s.columns);
      ASSERT_EQ(map.Rows(), s.rows);
      ExpectKeptAndZero(map, s.keepColumns, s.keepRows);
    }
  }
}

TEST(ResizeMap, StartsAsASingleHole) {
  const TMap map;
  EXPECT_EQ(map.Columns(), 1u);
  EXPECT_EQ(map.Rows(), 1u);
  EXPECT_TRUE(Same(map[0][0], TCell{}));
}

// --- On the main window: the same geometry read from the game state ---------

class FormGridTest : public GameTest {};

TEST_F(FormGridTest, ResizeMapFollowsMaxXAndMaxY) {
  MakeLevel(16, 14, 3);
  Game().Map[15][13].Units = 42;
  Game().MaxX = 19;
  Form().ResizeMap();
  ASSERT_EQ(Game().Map.Columns(), 20u);
  ASSERT_EQ(Game().Map.Rows(), 14u);
  EXPECT_EQ(Game().Map[15][13].Units, 42);
  EXPECT_EQ(Game().Map[19][13].Terrain, 0);
}

TEST_F(FormGridTest, CellAtPointerReadsTheRecordedPointerAndView) {
  MakeLevel(30, 20, 1);
  Game().ScrollX = 4;
  Game().ScrollY = 3;
  Game().MouseX = 100;
  Game().MouseY = 700;  // the screen y is not what the mapping reads
  Game().MapMouseY = 50;
  EXPECT_EQ(Form().CellAtPointer(), (TCellPos{5, 4}));
  EXPECT_EQ(Form().TileOrigin(5, 4), (TPixel{64, 240}));

  Game().MaxX = 4;  // the pointer's column now lies beyond the grid
  Form().ResizeMap();
  EXPECT_EQ(Form().CellAtPointer(), std::nullopt);
}

// Over the top panel the pointer maps like one on the view's top row; holes are cells too.
TEST_F(FormGridTest, PointerOverTheTopPanelFindsTheTopRowEvenOnAHole) {
  MakeLevel(6, 8, 0);
  Game().ScreenMode = 4;
  Game().ScrollY = 3;
  Script("move 40 100\n");
  EXPECT_EQ(Game().MapMouseY, 0);
  EXPECT_EQ(Form().CellAtPointer(), (TCellPos{0, 3}));
}

}  // namespace
