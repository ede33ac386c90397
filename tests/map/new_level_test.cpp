// A new editor level: screen-sized, all holes, no starts, nothing unsaved, the view at the corner.
#include <sstream>

#include "map/level_files.h"

namespace {

using namespace leveltest;

void ExpectEmptyLevel(TForm1& form, int columns, int rows) {
  const TGameState& g = form.Game;
  EXPECT_EQ(g.MaxX, columns - 1);
  EXPECT_EQ(g.MaxY, rows - 1);
  ASSERT_EQ(g.Map.Columns(), size_t(columns));
  ASSERT_EQ(g.Map.Rows(), size_t(rows));
  EXPECT_EQ(form.UpDown1.Position(), columns - 1);
  EXPECT_EQ(form.UpDown2.Position(), rows - 1);
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      ASSERT_EQ(g.Map[x][y].Terrain, 0) << x << "," << y;
      ASSERT_EQ(g.Map[x][y].Owner, 0) << x << "," << y;
    }
  }
  EXPECT_FALSE(g.Start1Set);
  EXPECT_FALSE(g.Start2Set);
  EXPECT_EQ((TCellPos{g.Start1X, g.Start1Y}), (TCellPos{0, 0}));
  EXPECT_EQ((TCellPos{g.Start2X, g.Start2Y}), (TCellPos{0, 0}));
  EXPECT_FALSE(g.LevelChanged);
  EXPECT_EQ(g.ScrollX, 0);
  EXPECT_EQ(g.ScrollY, 0);
  EXPECT_EQ(g.TerrainClass, 0);
}

class NewLevelTest : public GameTest {
 protected:
  TempFolder dir_;
};

// After a larger level was loaded and edited, the menu's second button gives 16 x 14 holes again.
TEST_F(NewLevelTest, MenuOpensTheEditorOnAScreenSizedEmptyLevel) {
  MakeLevel(30, 20, 6, {25, 18}, {3, 2});
  const std::string path = dir_ / "large.gjl";
  Form().Levelspeichern(path);
  Form().Levelladen(path);
  TGameState& g = Game();
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 20; ++y) g.Map[x][y] = TCell{6, 2, 5, uint8_t(1 + (x + y) % 2), uint8_t(x + y)};
  g.ScrollX = 5;
  g.ScrollY = 3;
  g.TerrainClass = 2;
  g.EditorTool = 5;
  g.LevelChanged = true;
  g.ScreenMode = 1;

  Script("move 520 360\npress left\n");

  EXPECT_TRUE(g.EditMode);
  EXPECT_EQ(g.ScreenMode, 4);
  EXPECT_TRUE(Form().UpDown1.Visible);
  EXPECT_TRUE(Form().UpDown2.Visible);
  ExpectEmptyLevel(Form(), 16, 14);
  EXPECT_EQ(g.EditorTool, 5);
  // The play fields are not cleared: nothing in the editor shows or saves them.
  EXPECT_EQ(g.Map[15][13].Units, 28);
  EXPECT_EQ(g.Map[15][13].Element, 2);
  EXPECT_EQ(Output().find("\"box\""), std::string::npos) << Output();
}

// From a smaller level with starts placed, a new level grows to the screen's size.
TEST_F(NewLevelTest, GrowsASmallerLevelAndDropsItsStarts) {
  MakeLevel(5, 4, 3, {1, 1}, {3, 2});
  Game().Map[1][1].Owner = 1;
  Game().Map[3][2].Owner = 2;
  Game().EditMode = true;
  Game().LevelChanged = true;

  Form().NewLevel();

  ExpectEmptyLevel(Form(), 16, 14);
  EXPECT_EQ(Game().Map[15][13].Units, 0);
}

// The size comes from the screen: a desktop of 800 x 600 that keeps its mode shows 12 columns and
// 10 rows.
TEST(NewLevelScreen, SizeFollowsTheScreen) {
  std::ostringstream out;
  ScriptRunner runner(out, {800, 600});
  runner.Backend().displayQueryWorks = false;
  ASSERT_TRUE(runner.Start()) << out.str();
  runner.Form().NewLevel();
  ExpectEmptyLevel(runner.Form(), 12, 10);
}

}  // namespace
