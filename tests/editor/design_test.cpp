// What the editor adds for level designers: strokes, undo and redo, fill,
// symmetry, checks before a save, generated levels, test play, held size arrows
// and arrow keys, all through the script driver.
#include <filesystem>
#include <random>

#include "editor/editor_fixture.h"
#include "map/hex_symmetry.h"
#include "map/level_codec.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;

class DesignTest : public EditorTest {
 protected:
  std::string LevelNow() {
    return Runner().ShowJson({"MaxX", "MaxY", "Start1X", "Start1Y", "Start2X", "Start2Y", "Start1Set",
                              "Start2Set", "Map", "Spin"});
  }
  void Undo() { Script("key 90 ctrl\n"); }
  void Redo(bool shiftZ = false) { Script(shiftZ ? "key 90 ctrl shift\n" : "key 89 ctrl\n"); }
  // A held stroke over the cells given, released at the last.
  void Stroke(const std::vector<TCellPos>& cells, const char* button = "left") {
    std::string s = At(cells[0].X, cells[0].Y) + "down " + button + "\n";
    for (size_t i = 1; i < cells.size(); ++i) s += At(cells[i].X, cells[i].Y);
    Script(s + "up " + button + "\n");
  }
};

TEST_F(DesignTest, AStrokePaintsEveryCellPassedAsOneUndoStep) {
  Stroke({{2, 2}, {3, 2}, {5, 2}, {5, 4}});  // a drag from (3, 2) to (5, 2) passes (4, 2) too
  for (TCellPos c : {TCellPos{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 4}})
    EXPECT_EQ(Cell(c.X, c.Y).Terrain, 1) << c.X << "," << c.Y;
  Script(At(6, 6) + "wait 100\n");  // moving after the release paints nothing
  EXPECT_EQ(Cell(6, 6).Terrain, 0);
  Stroke({{3, 2}, {4, 2}}, "right");
  EXPECT_EQ(Cell(3, 2).Terrain + Cell(4, 2).Terrain, 0);
  EXPECT_EQ(Form().History.Steps(), 2u);
  Undo();
  EXPECT_EQ(Cell(3, 2).Terrain + Cell(4, 2).Terrain, 2);
  Undo();
  for (int x = 0; x <= Game().MaxX; ++x)
    for (int y = 0; y <= Game().MaxY; ++y) ASSERT_EQ(Cell(x, y).Terrain, 0);
}

// Random edits of every kind, then all the way back and forward again: each step
// gives back exactly the grid, the starts, their flags and the size controls.
TEST_F(DesignTest, UndoAndRedoRetraceRandomEditsOfEveryKindExactly) {
  const std::string file = dir_ / "saved.gjl";
  PaintSmallLevel();
  Script("dialog " + file + "\nkey 83 ctrl\n");
  const size_t base = Form().History.Position();
  std::vector<std::string> states{LevelNow()};
  std::mt19937 draw(17);
  auto pick = [&](int n) { return int(draw() % uint32_t(n)); };
  auto unsaved = [&] { return std::string(Game().LevelChanged ? "box yes\n" : ""); };
  for (int i = 0; i < 80; ++i) {
    const TCellPos a{uint16_t(pick(14)), uint16_t(pick(11))}, b{uint16_t(pick(14)), uint16_t(pick(11))};
    switch (pick(10)) {
      case 0:
        Script("key " + std::to_string("123"[pick(3)]) + "\nkey " + std::to_string("QWE"[pick(3)]) + "\n");
        [[fallthrough]];
      case 1:
        Stroke({a, b});
        break;
      case 2:
        Stroke({a}, "right");
        break;
      case 3: {
        // Never onto the other start's cell, which would ask for an OK first.
        const bool one = pick(2);
        const auto image = level::MirrorOf(Form().Symmetry(), {a.X, a.Y}, Game().MaxX, Game().MaxY);
        const bool mirrored = image && !(image->x == a.X && image->y == a.Y);
        const bool otherThere =
            one ? (Game().Start2Set && Start2() == a) : (Game().Start1Set && Start1() == a);
        if (!mirrored && otherThere) break;
        Script(std::string("key ") + (one ? "56" : "57") + "\n" + At(a.X, a.Y) + "press left\nkey 49\n");
        break;
      }
      case 4:
        Script(pick(2) ? (pick(2) ? kColumnsUp : kColumnsDown) : (pick(2) ? kRowsUp : kRowsDown));
        break;
      case 5:
        Script(At(a.X, a.Y) + (pick(2) ? "key 70\n" : "key 70 shift\n"));
        break;
      case 6:
        Script("key 71\n");
        break;
      case 7:
        Script("key 88\n");
        break;
      case 8:
        Script(unsaved() + "key 78 ctrl\n");
        break;
      case 9:
        Script(unsaved() + "dialog " + file + "\nkey 76 ctrl\n");
        break;
    }
    if (Form().History.Position() - base == states.size()) states.push_back(LevelNow());
    ASSERT_EQ(Form().History.Position() - base + 1, states.size()) << "one step per change";
    ASSERT_EQ(LevelNow(), states.back());
  }
  ASSERT_GT(states.size(), 40u);
  for (size_t i = states.size() - 1; i-- > 0;) {
    Undo();
    ASSERT_EQ(LevelNow(), states[i]) << "undo to step " << i;
  }
  for (size_t i = 1; i < states.size(); ++i) {
    Redo(i % 2 == 0);
    ASSERT_EQ(LevelNow(), states[i]) << "redo to step " << i;
  }
}

TEST_F(DesignTest, UndoingBackToTheSavedLevelMarksItUnchanged) {
  PaintSmallLevel();
  Script("dialog " + dir_ / "a.gjl" + "\nkey 83 ctrl\n");
  ASSERT_FALSE(Game().LevelChanged);
  Stroke({{6, 6}});
  EXPECT_TRUE(Game().LevelChanged);
  Undo();
  EXPECT_FALSE(Game().LevelChanged);
  Script("key 27\n");  // no question
  EXPECT_EQ(Game().ScreenMode, 1);
  Script("move 512 360\npress left\n");
  EXPECT_EQ(Form().History.Steps(), 0u) << "a fresh editor has nothing to take back";
  EXPECT_EQ(Runner().EditorJson().find("\"LevelFileName\": \"\"") != std::string::npos, true);
}

TEST_F(DesignTest, FillPaintsTheJoinedRegionOfLikeCellsHolesIncluded) {
  // A ring of terrain 1 round (5, 5), a shifted row: filling inside the ring stays inside.
  const std::vector<TCellPos> ring{{4, 5}, {6, 5}, {5, 4}, {6, 4}, {5, 6}, {6, 6}};
  for (TCellPos c : ring) Press(c.X, c.Y);
  Key('2');
  Script(At(5, 5) + "key 70\n");
  EXPECT_EQ(Cell(5, 5).Terrain, 2);
  EXPECT_EQ(Cell(0, 0).Terrain, 0) << "the holes outside are another region";
  Script(At(0, 0) + "key 70\n");  // the holes outside the ring
  EXPECT_EQ(Cell(0, 0).Terrain, 2);
  EXPECT_EQ(Cell(15, 13).Terrain, 2);
  EXPECT_EQ(Cell(4, 5).Terrain, 1) << "the ring is not like the holes";
  EXPECT_EQ(Cell(5, 5).Terrain, 2);
  Script(At(4, 5) + "key 70 shift\n");  // the ring erased to holes
  for (TCellPos c : ring) EXPECT_EQ(Cell(c.X, c.Y).Terrain, 0);
  Undo();
  EXPECT_EQ(Cell(6, 5).Terrain, 1);
}

// Strokes, fills and starts in each mode on odd and even sizes give a level equal
// to its own mirror; cells without an image stay holes.
TEST_F(DesignTest, EachSymmetryModeKeepsTheLevelEqualToItsMirror) {
  for (int mode = 1; mode <= 3; ++mode) {
    for (const char* resize : {"", kRowsDown, kColumnsDown}) {
      SCOPED_TRACE(std::to_string(mode) + (*resize ? " resized" : ""));
      Script(std::string(Game().LevelChanged ? "box yes\n" : "") + "key 78 ctrl\n" + resize);
      while (Form().Symmetry() != level::Mirror(mode)) Script("key 88\n");
      Stroke({{1, 1}, {3, 2}, {3, 6}});
      Key('3');
      Stroke({{12, 1}, {14, 3}});
      Stroke({{15, 3}, {14, 11}}, "right");
      Script(At(7, 7) + "key 70\n");
      Script("key 56\n" + At(2, 4) + "press left\n");
      const TGameState& g = Game();
      for (int x = 0; x <= g.MaxX; ++x) {
        for (int y = 0; y <= g.MaxY; ++y) {
          const auto image = level::MirrorOf(Form().Symmetry(), {x, y}, g.MaxX, g.MaxY);
          ASSERT_EQ(Cell(x, y).Terrain, image ? Cell(image->x, image->y).Terrain : 0) << x << "," << y;
        }
      }
      const auto image2 = level::MirrorOf(Form().Symmetry(), {2, 4}, g.MaxX, g.MaxY);
      ASSERT_TRUE(g.Start1Set && g.Start2Set);
      EXPECT_EQ(Start2(), (TCellPos{uint16_t(image2->x), uint16_t(image2->y)}));
    }
  }
}

TEST_F(DesignTest, ASaveChecksTheLevelMarksWhatIsWrongAndMaySaveAnyway) {
  PaintSmallLevel();  // row 0: tiles 0..3, starts on (0, 0) and (3, 0)
  Key('1');
  Stroke({{9, 9}});           // an island
  Stroke({{3, 0}}, "right");  // player 2's start on a hole
  const std::string file = dir_ / "odd.gjl";
  ClearOutput();
  Script("box no\nkey 83 ctrl\n");
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{
                "box Start 2 (3, 0) is on a hole; 1 more problem(s). Save anyway? / Continue? [\"Yes\", "
                "\"No\"] -> no"}));
  EXPECT_NE(Runner().EditorJson().find("\"CheckMarks\": [[3, 0], [9, 9]]"), std::string::npos)
      << Runner().EditorJson();
  EXPECT_TRUE(Game().LevelChanged);
  ClearOutput();
  Script("box yes\ndialog " + file + "\nkey 83 ctrl\n");
  EXPECT_EQ(Asked().size(), 2u);
  EXPECT_TRUE(fs::exists(file)) << "saved anyway";
  EXPECT_FALSE(Game().LevelChanged);
  Stroke({{3, 0}});  // mended: the marks go with the next change
  EXPECT_NE(Runner().EditorJson().find("\"CheckMarks\": []"), std::string::npos);
  Stroke({{9, 9}}, "right");
  ClearOutput();
  Script("dialog " + file + "\nbox yes\nkey 83 ctrl\n");  // no problems left: no check question
  EXPECT_EQ(Asked(),
            (std::vector<std::string>{
                "dialog save -> file",
                "box Level file will be overwritten. Continue? / Continue? [\"Yes\", \"No\"] -> yes"}));
  EXPECT_EQ(Form().SaveLevel.InitialName, file);
}

TEST_F(DesignTest, GMakesANewLevelEachTimeAndCtrlZTakesItBack) {
  Script("key 71\n");
  const std::string first = LevelNow();
  EXPECT_TRUE(Game().Start1Set && Game().Start2Set);
  EXPECT_TRUE(Game().LevelChanged);
  Script("key 71\n");
  EXPECT_NE(LevelNow(), first);
  Undo();
  EXPECT_EQ(LevelNow(), first);
  ClearOutput();
  Script("dialog " + dir_ / "made.gjl" + "\nkey 83 ctrl\n");
  EXPECT_EQ(Asked(), (std::vector<std::string>{"dialog save -> file"}))
      << "a generated level passes the checks";
}

TEST_F(DesignTest, F5PlaysTheLevelAndTheEditorComesBackExactlyAsItWas) {
  Script("box ok\nkey 116\n");  // no starts yet
  EXPECT_TRUE(Game().EditMode);
  PaintSmallLevel();
  Script(std::string(kRowsUp) + kRowsUp + kRowsUp + "key 40\nkey 40\nkey 88\nkey 50\nkey 69\n");
  const TGameState before = Game();
  const std::string editor = Runner().EditorJson();
  Script("key 116\n");
  EXPECT_FALSE(Game().EditMode);
  EXPECT_EQ(Game().ScreenMode, 4);
  EXPECT_EQ(Game().CurrentPlayer, 1);
  EXPECT_EQ(Cell(0, 0).Owner, 1);
  EXPECT_EQ(Cell(3, 0).Owner, 2);
  EXPECT_FALSE(Form().UpDown1.Visible);
  Script("key 13\nkey 13\nbox yes\nkey 27\n");  // a round, then Esc and Yes
  EXPECT_TRUE(Game().EditMode);
  EXPECT_EQ(Runner().EditorJson(), editor);
  const std::string now = Runner().DumpJson();
  Game() = before;
  EXPECT_EQ(now, Runner().DumpJson()) << "level, view, brush and flags as before";
  EXPECT_TRUE(Form().UpDown1.Visible && Form().UpDown2.Visible);
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
}

TEST_F(DesignTest, CtrlArrowKeysScrollWithinTheEdgeScrollingLimitsInTheEditorAndInAGame) {
  for (int i = 0; i < 4; ++i)
    Script(std::string(kColumnsUp) + kRowsUp);  // 20 x 18: four columns and rows to spare
  Script("move 500 400\n");
  const struct {
    const char* keys;
    int scrollX, scrollY;
  } steps[] = {
      {"key 37 ctrl\nkey 38 ctrl\n", 0, 0},
      {"key 39 ctrl\nkey 39 ctrl\nkey 40 ctrl\n", 2, 1},
      // The view stops with the last column and the last row in view, that row whole.
      {"key 39 ctrl\nkey 39 ctrl\nkey 39 ctrl\nkey 39 ctrl\nkey 40 ctrl\nkey 40 ctrl\nkey 40 ctrl\nkey 40 "
       "ctrl\nkey 40 ctrl\nkey 40 ctrl\nkey 40 ctrl\n",
       4, 7},
      {"key 37 ctrl\nkey 38 ctrl\nkey 38 ctrl shift\n", 3, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.keys);
    Script(s.keys);
    EXPECT_EQ(Game().ScrollX, s.scrollX);
    EXPECT_EQ(Game().ScrollY, s.scrollY);
  }
  // The edge limits agree: the pointer at the right edge scrolls no further.
  Script("key 39 ctrl\nmove 1000 400\nwait 300\n");
  EXPECT_EQ(Game().ScrollX, 4);
  // In a game of the same level.
  Game().ScrollX = Game().ScrollY = 0;
  PaintSmallLevel();
  Script("move 500 400\nkey 116\nkey 39 ctrl\nkey 39 ctrl\nkey 39 ctrl\nkey 37 ctrl\nkey 40 ctrl\n");
  ASSERT_FALSE(Game().EditMode);
  EXPECT_EQ(Game().ScrollX, 2);
  EXPECT_EQ(Game().ScrollY, 1);
}

TEST_F(DesignTest, HeldSizeArrowsRunOnTheVirtualClockAndTheTopZoneWaitsWhileOnThem) {
  Script("move 252 55\ndown left\nwait 1990\nup left\nwait 500\n");
  EXPECT_EQ(Game().MaxY, 13 + 1 + 1 + 31);
  Script("key 40 ctrl\nkey 40 ctrl\nkey 40 ctrl\n");
  ASSERT_EQ(Game().ScrollY, 3);
  Script("move 252 70\nwait 600\nwheel 2\n");
  EXPECT_EQ(Game().ScrollY, 3) << "the pointer rests on the arrows";
  EXPECT_EQ(Game().MaxY, 48);
  Script("move 252 90\nwait 120\n");
  EXPECT_EQ(Game().ScrollY, 1) << "beside them the top zone scrolls";
  EXPECT_FALSE(Game().LevelChanged);
  Undo();
  EXPECT_EQ(Game().MaxY, 47) << "each step is one undo step";
}

}  // namespace
}  // namespace editortest
