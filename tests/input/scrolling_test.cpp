// Pointer tracking in the map view and edge scrolling, on a 1024 x 768 screen
// (16 view columns, 12 rows shown).
#include <string>

#include "play_fixture.h"

namespace {

using ScrollingTest = PlayTest;

// One tick with the pointer at (x, y) on a 40 x 40 map viewed from (5, 5).
struct EdgeCase {
  int x, y;
  int dx, dy;
};
void PrintTo(const EdgeCase& c, std::ostream* os) {
  *os << "pointer " << c.x << ", " << c.y;
}

class EdgeZone : public PlayTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeZone, MovesTheViewOneStepPerTick) {
  const EdgeCase& c = GetParam();
  StartGame(40, 40);
  Game().ScrollX = 5;
  Game().ScrollY = 5;
  MoveTo(c.x, c.y);
  Ticks(1);
  EXPECT_EQ(Game().ScrollX, 5 + c.dx);
  EXPECT_EQ(Game().ScrollY, 5 + c.dy);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, EdgeZone,
                         ::testing::Values(EdgeCase{960, 400, 0, 0}, EdgeCase{961, 400, 1, 0},   // right
                                           EdgeCase{64, 400, 0, 0}, EdgeCase{63, 400, -1, 0},    // left
                                           EdgeCase{500, 240, 0, 0}, EdgeCase{500, 239, 0, -1},  // top
                                           EdgeCase{500, 100, 0, -1}, EdgeCase{500, 0, 0, -1},   // panel
                                           EdgeCase{500, 720, 0, 0}, EdgeCase{500, 721, 0, 1},   // bottom
                                           EdgeCase{1023, 767, 1, 1}, EdgeCase{0, 0, -1, -1},    // corners
                                           EdgeCase{0, 767, -1, 1}, EdgeCase{1023, 0, 1, -1}),
                         [](const auto& info) {
                           return "At" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// Where the view stops on maps of several sizes: held long in the bottom-right
// corner, then in the top-left one.
struct LimitCase {
  int columns, rows;
  int lastX, lastY;
};
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.columns << " x " << c.rows << " cells";
}

class ScrollLimit : public PlayTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ScrollLimit, StopsWithTheLastColumnAndRowInView) {
  const LimitCase& c = GetParam();
  StartGame(c.columns, c.rows);
  MoveTo(1023, 767);
  Ticks(200);
  EXPECT_EQ(Game().ScrollX, c.lastX);
  EXPECT_EQ(Game().ScrollY, c.lastY);
  MoveTo(0, 0);
  Ticks(200);
  EXPECT_EQ(Game().ScrollX, 0);
  EXPECT_EQ(Game().ScrollY, 0);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, ScrollLimit,
                         // The lowest row on the screen is cut: the view goes one row
                         // further, so the last row of a level is seen whole.
                         ::testing::Values(LimitCase{6, 4, 0, 0},      // smaller than the view
                                           LimitCase{16, 11, 0, 0},    // the rows seen whole
                                           LimitCase{16, 12, 0, 1},    // exactly the view
                                           LimitCase{17, 13, 1, 2},    // one more each way
                                           LimitCase{16, 14, 0, 3},    // a new editor level's size
                                           LimitCase{100, 30, 84, 19}  // rows 19..29 shown whole at the end
                                           ),
                         [](const auto& info) {
                           return "Map" + std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

TEST_F(ScrollingTest, BottomRowsOfATallMapCanBePlayed) {
  StartGame(100, 30);
  Put(99, 29, 1, 0, 7);
  MoveTo(1000, 744);
  Ticks(100);
  ASSERT_EQ(Game().ScrollX, 84);
  ASSERT_EQ(Game().ScrollY, 19);
  MoveTo(1000, 696);  // on the odd row 29, left half of column 99, the lowest whole row
  Script("press left\n");
  EXPECT_TRUE(Game().Selected);
  EXPECT_EQ(Game().SelX, 99);
  EXPECT_EQ(Game().SelY, 29);
}

TEST_F(ScrollingTest, EditorLevelScrollsToItsLastRows) {
  Script("move 512 360\npress left\n");  // the editor button
  ASSERT_TRUE(Game().EditMode);
  ASSERT_EQ(Game().MaxY, 13);
  MoveTo(500, 767);
  Ticks(50);
  EXPECT_EQ(Game().ScrollX, 0);
  EXPECT_EQ(Game().ScrollY, 3);
}

TEST_F(ScrollingTest, AboutSixteenStepsASecond) {
  StartGame(100, 30);
  MoveTo(1023, 500);
  Script("wait 600\n");
  EXPECT_EQ(Game().ScrollX, 10);
}

TEST_F(ScrollingTest, ScrollingLeavesSelectionCarryAndCellsAlone) {
  StartGame(40, 40);
  Put(8, 8, 1, 0, 9);
  Put(9, 8, 1, 1, 4);
  const auto state = [&] {
    return Runner().ShowJson(
        {"Map", "Selected", "SelX", "SelY", "CarryElement", "CarryUnits", "CarryFromX", "CarryFromY"});
  };
  Click(8, 8);
  std::string before = state();
  MoveTo(1023, 767);
  Ticks(10);
  ASSERT_EQ(Game().ScrollX, 10);
  EXPECT_EQ(state(), before);

  MoveTo(0, 0);
  Ticks(10);
  Click(9, 8, "right");
  before = state();
  MoveTo(1023, 767);
  Ticks(5);
  EXPECT_EQ(state(), before);
  // Cells are held in map coordinates: the same tile is found at its new place.
  ASSERT_EQ(Game().ScrollX, 5);
  Click(9, 8, "right");
  EXPECT_EQ(Game().CarryElement, -1);
  EXPECT_EQ(At(9, 8).Units, 4);
}

struct TrackCase {
  int y, mapMouseY;
};
void PrintTo(const TrackCase& c, std::ostream* os) {
  *os << "y " << c.y;
}

class PointerTracking : public PlayTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(PointerTracking, RecordsThePositionAndItsHeightInTheMapArea) {
  StartGame(6, 4);
  MoveTo(700, GetParam().y);
  EXPECT_EQ(Game().MouseX, 700);
  EXPECT_EQ(Game().MouseY, GetParam().y);
  EXPECT_EQ(Game().MapMouseY, GetParam().mapMouseY);
}

INSTANTIATE_TEST_SUITE_P(Scrolling, PointerTracking,
                         ::testing::Values(TrackCase{0, 0}, TrackCase{191, 0}, TrackCase{192, 0},
                                           TrackCase{193, 1}, TrackCase{767, 575}),
                         [](const auto& info) { return "Y" + std::to_string(info.param.y); });

// The scroll timer runs on every screen, on the position last recorded in the
// map view; other screens record nothing.
TEST_F(ScrollingTest, OtherScreensKeepScrollingOnTheRecordedPosition) {
  StartGame(100, 30);
  MoveTo(1023, 767);
  Script("box yes\nkey 27\n");
  ASSERT_EQ(Game().ScreenMode, 1);
  Script("move 10 10\n");
  EXPECT_EQ(Game().MouseX, 1023);
  EXPECT_EQ(Game().MapMouseY, 575);
  Ticks(3);
  EXPECT_EQ(Game().ScrollX, 3);
  EXPECT_EQ(Game().ScrollY, 3);

  Script("move 512 460\npress left\n");  // tutorial
  ASSERT_EQ(Game().ScreenMode, 2);
  Script("move 0 0\n");
  Ticks(2);
  EXPECT_EQ(Game().ScrollX, 5);
  EXPECT_EQ(Game().MouseY, 210) << "the menu's hover test wrote it last";
}

}  // namespace
