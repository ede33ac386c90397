// Painting, erasing, placing starts and sizing the grid in the level editor.
#include "editor/editor_fixture.h"

namespace editortest {
namespace {

TEST_F(EditorTest, ToolAndClassKeysInEitherOrderChooseTheTileAndRightPressErases) {
  EXPECT_EQ(Game().EditorTool, 1);
  EXPECT_EQ(Game().TerrainClass, 0);
  struct Brush {
    const char* keys;
    int tool, terrainClass, terrain;
  };
  const Brush brushes[] = {
      {"", 1, 0, 1},
      {"key 87\nkey 50\n", 2, 1, 5},
      {"key 50\nkey 87\n", 2, 1, 5},
      {"key 69\nkey 51\n", 3, 2, 9},
      {"key 81 ctrl alt\nkey 49 shift\n", 1, 0, 1},
      {"key 49\nkey 69\n", 1, 2, 7},
      {"key 51\nkey 87\n", 3, 1, 6},
      // Keys that choose nothing: 0, 4 to 7, keypad digits, and N, S, L without Ctrl.
      {"key 48\nkey 52\nkey 53\nkey 54\nkey 55\nkey 97\nkey 98\nkey 104\nkey 105\nkey 78\nkey 83 shift\nkey "
       "76 alt\n",
       3, 1, 6},
  };
  int column = 0;
  for (const Brush& b : brushes) {
    SCOPED_TRACE(b.keys);
    Script(b.keys);
    EXPECT_EQ(Game().EditorTool, b.tool);
    EXPECT_EQ(Game().TerrainClass, b.terrainClass);
    Press(column, 2);
    Press(column, 3, "middle");
    EXPECT_EQ(Cell(column, 2).Terrain, b.terrain);
    EXPECT_EQ(Cell(column, 3).Terrain, b.terrain) << "the middle button paints like the left";
    Press(column, 2, "right");
    EXPECT_EQ(Cell(column, 2).Terrain, 0);
    EXPECT_EQ(Game().EditorTool, b.tool) << "erasing keeps the brush";
    EXPECT_EQ(Game().TerrainClass, b.terrainClass);
    ++column;
  }
  EXPECT_FALSE(Game().Start1Set || Game().Start2Set);
  for (int x = 0; x <= Game().MaxX; ++x)
    for (int y = 0; y <= Game().MaxY; ++y) EXPECT_EQ(Cell(x, y).Owner, 0);
}

TEST_F(EditorTest, APressPaintsOnlyItsOwnCellAndMovingWithTheButtonHeldPaintsNothing) {
  Script(At(4, 4) + "press left\n" + At(5, 4) + At(6, 5) + At(4, 6) + "wait 200\n");
  for (int x = 0; x <= Game().MaxX; ++x)
    for (int y = 0; y <= Game().MaxY; ++y)
      EXPECT_EQ(Cell(x, y).Terrain, (x == 4 && y == 4) ? 1 : 0) << x << "," << y;
}

TEST_F(EditorTest, EveryPressOnTheMapMarksTheLevelChangedEvenOneThatChangesNothing) {
  // Three rows and a column fewer: row 11 and the right half of odd rows lie outside.
  Script(std::string(kRowsDown) + kRowsDown + kRowsDown + kColumnsDown);
  ASSERT_EQ(Game().MaxY, 10);
  ASSERT_EQ(Game().MaxX, 14);
  ASSERT_FALSE(Game().LevelChanged) << "the size controls alone change nothing that needs saving";
  const std::string before = Runner().DumpJson();
  const struct {
    const char* where;
    std::string script;
  } misses[] = {
      {"below the last row, right button", "move 100 740\npress right\n"},
      {"below the last row, tool 3", "key 51\nmove 100 740\npress left\n"},
      {"right of an even row's last column", "move 1000 200\npress left\n"},
      {"strip left of an odd row", "move 10 260\npress left\n"},
  };
  for (const auto& m : misses) {
    SCOPED_TRACE(m.where);
    Game().LevelChanged = false;
    Script(m.script);
    EXPECT_TRUE(Game().LevelChanged);
  }
  // Nothing else moved: the dump differs only in the pointer, the tool and the flag.
  Script("key 49\nmove 0 0\n");
  Game().LevelChanged = false;
  std::string after = Runner().DumpJson();
  const std::regex pointer(R"("MouseX": \d+, "MouseY": \d+, "MapMouseY": \d+)");
  EXPECT_EQ(std::regex_replace(after, pointer, ""), std::regex_replace(before, pointer, ""));
}

TEST_F(EditorTest, StartsGoOnHolesOrTilesAndMoveTheirMarkWithThem) {
  Press(5, 2);  // a tile of variant 1
  Key('8');
  Press(3, 3);  // a hole
  EXPECT_TRUE(Game().Start1Set);
  EXPECT_EQ(Start1(), (TCellPos{3, 3}));
  EXPECT_EQ(Cell(3, 3).Owner, 1);
  EXPECT_EQ(Cell(3, 3).Terrain, 0);

  Press(5, 2);
  EXPECT_EQ(Start1(), (TCellPos{5, 2}));
  EXPECT_EQ(Cell(5, 2).Owner, 1);
  EXPECT_EQ(Cell(5, 2).Terrain, 1) << "placing a start leaves the tile as it is";
  EXPECT_EQ(Cell(3, 3).Owner, 0) << "the old mark goes";
  Press(5, 2);  // where it already is
  EXPECT_EQ(Start1(), (TCellPos{5, 2}));
  EXPECT_EQ(Cell(5, 2).Owner, 1);

  // Player 2 first at (0, 0); player 1 moving elsewhere leaves that mark alone.
  Key('9');
  Press(0, 0);
  Key('8');
  Press(1, 0);
  EXPECT_EQ(Cell(0, 0).Owner, 2);
  EXPECT_EQ(Cell(1, 0).Owner, 1);
  EXPECT_EQ(Cell(5, 2).Owner, 0);
  EXPECT_TRUE(Game().Start1Set && Game().Start2Set);

  // Painting over a start or erasing it changes only its terrain.
  Key('2');
  Key('E');
  Press(1, 0);
  EXPECT_EQ(Cell(1, 0).Terrain, 8);
  EXPECT_EQ(Cell(1, 0).Owner, 1);
  Press(0, 0, "right");
  EXPECT_EQ(Cell(0, 0).Terrain, 0);
  EXPECT_EQ(Cell(0, 0).Owner, 2);
  // A right press with a start tool erases and moves no start.
  Key('9');
  Press(1, 0, "right");
  EXPECT_EQ(Cell(1, 0).Terrain, 0);
  EXPECT_EQ(Start1(), (TCellPos{1, 0}));
  EXPECT_EQ(Start2(), (TCellPos{0, 0}));
  EXPECT_EQ(Cell(1, 0).Owner, 1);
  EXPECT_TRUE(Output().empty()) << Output();
}

TEST_F(EditorTest, AStartOnTheOtherPlayersStartIsRefusedWithAMessage) {
  Key('8');
  Press(2, 1);
  Key('9');
  Press(4, 4);
  const std::string before = Runner().DumpJson();
  struct Attempt {
    char tool;
    int x, y;
  };
  for (const Attempt a : {Attempt{'8', 4, 4}, Attempt{'9', 2, 1}}) {
    SCOPED_TRACE(a.tool);
    Key(a.tool);
    Game().LevelChanged = false;
    ClearOutput();
    Script("box ok\n" + At(a.x, a.y) + "press left\n");
    EXPECT_EQ(Asked(), std::vector<std::string>{
                           "box One player can not have the same position as his opponent! / Error "
                           "[\"OK\"] -> ok"});
    EXPECT_TRUE(Game().LevelChanged);
    EXPECT_EQ(Start1(), (TCellPos{2, 1}));
    EXPECT_EQ(Start2(), (TCellPos{4, 4}));
    EXPECT_EQ(Cell(2, 1).Owner, 1);
    EXPECT_EQ(Cell(4, 4).Owner, 2);
  }
}

TEST_F(EditorTest, StartsTakeTheStripLeftOfAShiftedRowAndTheRightHalfOfItsLastTile) {
  Script(kColumnsUp);  // 17 columns: room to scroll one to the right
  Game().ScrollX = 1;
  Script(kColumnsDown);
  Script(kColumnsDown);  // 15 columns, still scrolled: screen column 14 is map column 15
  ASSERT_EQ(Game().MaxX, 14);
  ASSERT_EQ(Game().ScrollX, 1);
  struct Case {
    const char* where;
    int mouseX, mouseY;
    std::optional<TCellPos> painted, start;
  };
  const std::vector<Case> cases = {
      {"strip left of odd row 3", 10, 192 + 3 * 48 + 10, std::nullopt, TCellPos{1, 3}},
      {"first tile of odd row 3", 40, 192 + 3 * 48 + 10, TCellPos{1, 3}, TCellPos{1, 3}},
      {"even row 2 at the left edge", 10, 192 + 2 * 48 + 10, TCellPos{1, 2}, TCellPos{1, 2}},
      // Map column 14 is the last: its tile in an odd row reaches into screen column 14.
      {"right half of odd row 5's last tile", 13 * 64 + 32 + 40, 192 + 5 * 48 + 10, std::nullopt,
       TCellPos{14, 5}},
      {"left half of odd row 5's last tile", 13 * 64 + 32 + 10, 192 + 5 * 48 + 10, TCellPos{14, 5},
       TCellPos{14, 5}},
      {"beyond even row 4's last tile", 14 * 64 + 10, 192 + 4 * 48 + 10, std::nullopt, std::nullopt},
      // Above the palette, which takes its own clicks.
      {"over the top panel", 3 * 64 + 10, 90, TCellPos{4, 0}, TCellPos{4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const std::string move = "move " + std::to_string(c.mouseX) + " " + std::to_string(c.mouseY) + "\n";
    // Painting: tool 3, class 0.
    Script("key 51\nkey 81\n" + move + "press left\n");
    for (int x = 0; x <= Game().MaxX; ++x) {
      for (int y = 0; y <= Game().MaxY; ++y) {
        const bool hit = c.painted && *c.painted == TCellPos{uint16_t(x), uint16_t(y)};
        ASSERT_EQ(Cell(x, y).Terrain, hit ? 3 : 0) << x << "," << y;
      }
    }
    if (c.painted) Script("press right\n");
    // Player 2's start, kept away from these cells, then player 1's.
    Game().Start1Set = false;
    Script("key 56\n" + move + "press left\n");
    EXPECT_EQ(Game().Start1Set, c.start.has_value());
    if (c.start) {
      EXPECT_EQ(Start1(), *c.start);
      EXPECT_EQ(Cell(c.start->X, c.start->Y).Owner, 1);
      Game().Map[c.start->X][c.start->Y].Owner = 0;
    }
  }
}

TEST_F(EditorTest, SpinArrowsAddOrDropOneColumnOrRowAtTheEdgeWithinTheirRanges) {
  Key('3');
  Key('E');
  Press(15, 0);
  Press(0, 11);
  Game().LevelChanged = false;

  Script(kColumnsDown);
  EXPECT_EQ(Game().MaxX, 14);
  EXPECT_EQ(Game().Map.Columns(), 15u);
  EXPECT_EQ(Form().UpDown1.Position(), 14);
  Script(kColumnsUp);
  EXPECT_EQ(Game().MaxX, 15);
  EXPECT_EQ(Cell(15, 0).Terrain, 0) << "a column dropped and added again comes back as holes";
  Script(std::string(kRowsDown) + kRowsDown + kRowsDown + kRowsUp + kRowsUp + kRowsUp);
  EXPECT_EQ(Game().MaxY, 13);
  EXPECT_EQ(Cell(0, 11).Terrain, 0);

  // The lower limits: 10 each.
  for (int i = 0; i < 6; ++i) Script(std::string(kColumnsDown) + kRowsDown);
  EXPECT_EQ(Game().MaxX, 10);
  EXPECT_EQ(Game().MaxY, 10);
  EXPECT_EQ(Game().Map.Columns(), 11u);
  EXPECT_EQ(Game().Map.Rows(), 11u);
  EXPECT_EQ(Form().UpDown1.Position(), 10);
  EXPECT_EQ(Form().UpDown2.Position(), 10);

  // The upper limits: 1000 columns, 100 rows.
  for (int i = 0; i < 90; ++i) Script(kRowsUp);
  EXPECT_EQ(Game().MaxY, 100);
  Script(kRowsUp);
  EXPECT_EQ(Game().MaxY, 100);
  EXPECT_EQ(Form().UpDown2.Position(), 100);
  Form().UpDown1.SetPosition(999);  // as a load would, without 989 clicks
  ASSERT_EQ(Game().MaxX, 999);
  Script(std::string(kColumnsUp) + kColumnsUp + kColumnsUp);
  EXPECT_EQ(Game().MaxX, 1000);
  EXPECT_EQ(Form().UpDown1.Position(), 1000);
  EXPECT_EQ(Game().Map.Columns(), 1001u);
  EXPECT_EQ(Game().Map.Rows(), 101u);

  // Other buttons on the arrows do nothing, and nothing reaches the map under them.
  Script("move 252 5\npress right\nmove 252 75\npress middle\n");
  EXPECT_EQ(Game().MaxX, 1000);
  EXPECT_EQ(Game().MaxY, 100);
  EXPECT_EQ(Cell(3, 0).Terrain, 0);
  EXPECT_FALSE(Game().LevelChanged);
  Script("key 27\n");  // no question: only the size changed
  EXPECT_EQ(Game().ScreenMode, 1);
}

TEST_F(EditorTest, ShrinkingPastAPlacedStartClearsItAndSavingAsksForItAgain) {
  Key('8');
  Press(15, 4);
  Key('9');
  Press(2, 11);
  Script(kColumnsDown);
  EXPECT_FALSE(Game().Start1Set);
  EXPECT_TRUE(Game().Start2Set);
  Script(std::string(kRowsDown) + kRowsDown + kRowsDown);
  EXPECT_FALSE(Game().Start2Set);
  Script(std::string(kColumnsUp) + kRowsUp + kRowsUp + kRowsUp);
  EXPECT_FALSE(Game().Start1Set || Game().Start2Set) << "growing again does not bring a start back";
  EXPECT_EQ(Cell(15, 4).Owner, 0);
  EXPECT_EQ(Cell(2, 11).Owner, 0);

  // No dialog is queued: Ctrl+S must stop at the message.
  Script("box ok\nkey 83 ctrl\n");
  EXPECT_EQ(Asked(), std::vector<std::string>{
                         "box Starting positions of the players are not set! / Continue? [\"OK\"] -> ok"});

  // A start inside the grid survives any shrink that keeps its cell.
  Key('8');
  Press(4, 4);
  Script(std::string(kColumnsDown) + kRowsDown);
  EXPECT_TRUE(Game().Start1Set);
  EXPECT_EQ(Cell(4, 4).Owner, 1);
}

}  // namespace
}  // namespace editortest
