// The map view's cells: tiles at their corners, numbers, icons and the expiry
// sign on them, holes and the space beyond the level left to the background.
#include <array>
#include <string>

#include "render/frame_fixture.h"

namespace {

class MapViewTest : public FrameTest {
 protected:
  // A small board whose tiles do not touch, with a hole full of stale bytes.
  void LayOutBoard() {
    Put(0, 0, TCell{1, 0, 1, 0, 7});    // neutral in its last round: never warned
    Put(1, 1, TCell{5, 1, 1, 1, 0});    // odd row, no snakes, last round
    Put(2, 0, TCell{0, 2, 1, 1, 9});    // a hole: nothing but the background
    Put(3, 2, TCell{9, 2, 1, 2, 255});  // player 2, last round
    Put(0, 2, TCell{3, 1, 2, 2, 12});   // player 2, not yet in its last round
  }
};

TEST_F(MapViewTest, CellsShowTileNumberIconAndTheSignOfTheBlinkPhase) {
  StartGame(4, 3);
  LayOutBoard();
  for (int phase = 0; phase <= 3; ++phase) {
    SCOPED_TRACE("WarnPhase " + std::to_string(phase));
    Game().WarnPhase = uint8_t(phase);
    Scene want = MapScene(kMapArea);
    // Column by column, as drawn; the corners are those of the unscrolled view.
    AddCell(want, 0, 0, 0, 192);
    AddCell(want, 0, 2, 0, 288);
    AddCell(want, 1, 1, 96, 240);
    AddCell(want, 3, 2, 192, 288);
    EXPECT_TRUE(want.Shown(Frame()));
  }
}

TEST_F(MapViewTest, EditorShowsTheTilesAlone) {
  StartGame(4, 3);
  LayOutBoard();
  Game().WarnPhase = 2;
  Game().EditMode = true;
  // No start placed and the pointer off the grid: the editor adds only the outlines of the holes.
  Game().Start1Set = Game().Start2Set = false;
  Game().MouseX = 1000;
  Game().MouseY = 700;
  Game().MapMouseY = 700 - 192;
  Frame();
  Scene want = MapScene(kMapArea);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y)
      if (Game().Map[x][y].Terrain == 0) want.Draw(*Art().HoleOutline, 64 * x + 32 * (y & 1), 192 + 48 * y);
  for (auto [x, y, px, py] : {std::array{0, 0, 0, 192}, {0, 2, 0, 288}, {1, 1, 96, 240}, {3, 2, 192, 288}})
    want.Draw(*Art().TerrainBmp[Game().Map[x][y].Terrain - 1][Game().Map[x][y].Owner], px, py);
  EXPECT_TRUE(want.Shown(Frame()));
}

TEST_F(MapViewTest, ScrollingMovesTilesByWholeColumnsAndRowsKeepingTheRowShift) {
  StartGame(30, 20);
  // Two tiles per column, on an even and an odd row, in every column near the view's
  // left edge: those left of it or above it must not show at all.
  for (int x = 0; x < 5; ++x) {
    Put(x, 2, TCell{uint8_t(1 + x), 1, 3, 1, uint8_t(x)});
    Put(x, 3, TCell{uint8_t(4 + x), 2, 3, 2, uint8_t(10 + x)});
  }
  // Rightmost visible column: an odd row's tile sticks out past the screen's edge.
  Put(17, 3, TCell{2, 0, 3, 0, 3});
  Put(18, 3, TCell{2, 0, 3, 0, 4});  // one column past the view
  struct View {
    int ScrollX, ScrollY;
  };
  for (View v : {View{0, 0}, View{0, 1}, View{2, 1}, View{2, 2}, View{2, 3}}) {
    SCOPED_TRACE("scroll " + std::to_string(v.ScrollX) + ", " + std::to_string(v.ScrollY));
    Game().ScrollX = uint16_t(v.ScrollX);
    Game().ScrollY = uint16_t(v.ScrollY);
    Scene want = MapScene(kMapArea);
    for (int x = v.ScrollX; x < v.ScrollX + 16; ++x) {
      for (int y = v.ScrollY; y < v.ScrollY + 12; ++y) {
        if (Game().Map[x][y].Terrain == 0) continue;
        // Odd map rows lie half a column to the right, wherever they are on screen.
        AddCell(want, x, y, 64 * (x - v.ScrollX) + 32 * (y % 2), 192 + 48 * (y - v.ScrollY));
      }
    }
    EXPECT_TRUE(want.Shown(Frame()));
  }
}

TEST_F(MapViewTest, PastTheLevelsLastColumnAndRowOnlyTheBackgroundShows) {
  StartGame(3, 3);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) Put(x, y, TCell{uint8_t(1 + x + 3 * (y % 3)), 1, 3, uint8_t(y % 3), 5});
  Scene want = MapScene(kMapArea);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) AddCell(want, x, y, 64 * x + 32 * (y % 2), 192 + 48 * y);
  EXPECT_TRUE(want.Shown(Frame()));

  // Scrolled wholly past the level: the map area is bare.
  Game().ScrollX = 5;
  Game().ScrollY = 4;
  EXPECT_TRUE(MapScene(kMapArea).Shown(Frame()));
}

// The blink after a real round end, frame by frame as the frame timer draws it.
TEST_F(MapViewTest, FramesBlinkTheSignOnOwnedTilesInTheirLastRound) {
  StartGame(4, 3);
  Put(0, 0, TCell{1, 0, 6, 1, 5});
  Put(2, 0, TCell{5, 0, 2, 2, 5});  // reaches its last round at this round end
  Put(1, 1, TCell{2, 1, 1, 0, 4});  // neutral in its last round: never warned
  Form().ResBerechnen();
  Game().CurrentPlayer = 2;
  // The round end 10 ms after a frame tick, so that every step of the blink
  // shows in a frame before the next step.
  Script("wait 10\nkey 13\n");
  // The round end's growth and turn banner are left out: this test watches the blink.
  Form().EndMotion();
  ASSERT_EQ(Game().WarnPhase, 3);
  ASSERT_EQ(Game().Map[2][0].Life, 1);

  // Times of frame ticks on the clock, and the sign picture each shows (-1: none).
  const int kTimeline[][2] = {{40, 0},   {320, 1},  {640, 2},   {920, 2},
                              {1040, 1}, {1120, 0}, {1240, -1}, {2040, -1}};
  int now = 10;
  for (auto [ms, sign] : kTimeline) {
    SCOPED_TRACE(std::to_string(ms) + " ms");
    Script("wait " + std::to_string(ms - now) + "\n");
    now = ms;
    Scene want = MapScene(kMapArea);
    AddCell(want, 0, 0, 0, 192);
    AddCell(want, 1, 1, 96, 240);
    AddCell(want, 2, 0, 128, 192);
    EXPECT_EQ(Game().WarnPhase == 0 ? -1 : 3 - Game().WarnPhase, sign);
    EXPECT_TRUE(want.Shown(LastFrame()));
  }
}

}  // namespace
