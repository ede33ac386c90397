// The editor's texts: level size, the cell under the pointer and the placed
// starts, white on black boxes over the top of the map view.
#include <string>

#include "render/frame_fixture.h"

namespace {

class EditorTextsTest : public FrameTest {
 protected:
  // The top of the editor's frame above the palette: background 1 and the texts due.
  static constexpr tk::Rect kTextsArea{0, 0, W, 100};
  Scene TopScene(int column, int row) {
    const TGameState& g = Game();
    Scene s = MapScene(kTextsArea);
    auto text = [&](int x, int y, const std::string& t) { s.Text(t, 24, x, y, tk::clWhite, true); };
    text(10, 0, "Level-X: " + std::to_string(g.MaxX));
    text(10, 46, "Level-Y: " + std::to_string(g.MaxY));
    text(300, 0, "X: " + std::to_string(column));
    text(300, 46, "Y: " + std::to_string(row));
    if (g.Start1Set) {
      text(450, 0, "Spieler-X: " + std::to_string(g.Start1X));
      text(450, 46, "Spieler-Y: " + std::to_string(g.Start1Y));
    }
    if (g.Start2Set) {
      text(700, 0, "Gegner-X: " + std::to_string(g.Start2X));
      text(700, 46, "Gegner-Y: " + std::to_string(g.Start2Y));
    }
    return s;
  }
};

TEST_F(EditorTextsTest, StartTextsAppearAsEachStartIsPlaced) {
  Script("move 512 370\npress left\n");  // the menu's editor button
  ASSERT_TRUE(Game().EditMode);
  ASSERT_EQ(Game().ScreenMode, 4);
  Script("move 224 312\nwait 40\n");  // over cell (3, 2)
  EXPECT_TRUE(TopScene(3, 2).Shown(LastFrame())) << "no start placed";

  Script("key 56\npress left\nwait 40\n");  // player 1's start on (3, 2)
  ASSERT_TRUE(Game().Start1Set);
  ASSERT_FALSE(Game().Start2Set);
  EXPECT_TRUE(TopScene(3, 2).Shown(LastFrame())) << "player 1's start placed";

  Script("key 57\nmove 700 430\npress left\nwait 40\n");  // player 2's start on (10, 4)
  ASSERT_TRUE(Game().Start2Set);
  EXPECT_EQ(Game().Start2X, 10);
  EXPECT_TRUE(TopScene(10, 4).Shown(LastFrame())) << "both starts placed";
}

TEST_F(EditorTextsTest, PointerColumnFollowsTheParityOfTheMapRow) {
  Script("move 512 370\npress left\n");
  ASSERT_TRUE(Game().EditMode);
  struct Case {
    int MouseX, MapMouseY, ScrollX, ScrollY;
    int Column, Row;
  };
  const Case cases[] = {
      {10, 5, 3, 0, 3, 0},
      {100, 5, 3, 0, 4, 0},
      // x 0..31 on an odd row still names ScrollX.
      {10, 53, 3, 0, 3, 1},
      {90, 53, 3, 0, 3, 1},
      {96, 53, 3, 0, 4, 1},
      // Odd by the map row, not by the screen row.
      {70, 5, 0, 1, 0, 1},
      {70, 53, 0, 1, 1, 2},
      {1023, 575, 0, 0, 15, 11},
      // Beyond the level, shown as computed.
      {1023, 575, 20, 95, 35, 106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pointer " + std::to_string(c.MouseX) + ", " + std::to_string(c.MapMouseY) + " scroll " +
                 std::to_string(c.ScrollX) + ", " + std::to_string(c.ScrollY));
    Game().MouseX = uint16_t(c.MouseX);
    Game().MapMouseY = uint16_t(c.MapMouseY);
    Game().ScrollX = uint16_t(c.ScrollX);
    Game().ScrollY = uint16_t(c.ScrollY);
    EXPECT_TRUE(TopScene(c.Column, c.Row).Shown(Frame()));
  }
}

TEST_F(EditorTextsTest, LevelShrunkBehindTheViewStillShowsEveryText) {
  Script("move 512 370\npress left\n");
  ASSERT_TRUE(Game().EditMode);
  Game().Start1Set = Game().Start2Set = true;
  Game().Start1X = 1, Game().Start1Y = 2, Game().Start2X = 7, Game().Start2Y = 9;
  Game().ScrollX = 30;
  Game().ScrollY = 20;
  Game().MaxX = Game().MaxY = 10;
  Form().ResizeMap();
  Game().MouseX = 40;
  Game().MapMouseY = 60;
  EXPECT_TRUE(TopScene(30, 21).Shown(Frame()));
  EXPECT_TRUE(MapScene(kMapArea).Shown(LastFrame()));
}

}  // namespace
