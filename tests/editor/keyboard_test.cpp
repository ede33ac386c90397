// Esc, Ctrl+N, Ctrl+S and Ctrl+L in the level editor, with every answer to
// their questions and dialogs, through the script driver.
#include <filesystem>
#include <fstream>

#include "editor/editor_fixture.h"
#include "map/level_codec.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;

// Builds the line Asked() makes for a Yes/No box. Asked() copies the button list raw from the
// output, so the quotes around each button name belong to the expected text.
std::string YesNo(const std::string& text, const char* answer) {
  return "box " + text + " / Continue? [\"Yes\", \"No\"] -> " + answer;
}
std::string ErrorBox(const std::string& text) {
  return "box " + text + " / Error [\"OK\"] -> ok";
}
const std::string kUnsaved = "Level changes have not been saved. Continue?";
const std::string kOverwrite = "Level file will be overwritten. Continue?";

// maxX and maxY are the last column and row, not counts. Every cell gets the same terrain, so a
// loaded level can be checked with one value.
std::vector<uint8_t> Encode(uint16_t maxX, uint16_t maxY, uint8_t terrain, TCellPos s1, TCellPos s2) {
  level::LevelData d{maxX, maxY, s1.X, s1.Y, s2.X, s2.Y, {}};
  // One entry per cell: 11 and 10 give 12 * 11 = 132 tiles.
  d.Terrain.assign(size_t(maxX + 1) * (maxY + 1), terrain);
  return level::EncodeLevel(d);
}

// Replaces whatever the file held. The stream is a temporary, so it is closed, and the bytes
// written out, before the function returns.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Each test is a table of Paths handed one by one to Run(), which rebuilds the same starting state
// for every row, so rows do not depend on their order.
class EditorKeysTest : public EditorTest {
 protected:
  // Saved leaves LevelChanged false; the other two leave it true. OneStart also withdraws player
  // 2's start.
  enum class Before { Saved, Changed, OneStart };
  // Kept means the painted level is still open in the editor, whether the command was refused,
  // cancelled, failed or was a save.
  enum class After { Kept, New, Loaded, Menu };
  struct Path {
    const char* name;
    Before before;
    std::string script;  // "$D" stands for the test's folder
    // The exact modals in the order they appear; an empty list means that nothing may be asked.
    std::vector<std::string> asked;
    After after;
    bool changed;              // LevelChanged afterwards
    const char* savedAs = "";  // file that now holds the painted level
  };

  // The other level on disk: 12 x 11 tiles of terrain 4, starts (5, 5) and (6, 5).
  const std::vector<uint8_t> other_ = Encode(11, 10, 4, {5, 5}, {6, 5});

  // Paints the small level, brings it to the state p.before, plays the script, then checks the
  // questions asked, the change flag, the screen and the files. A failed ASSERT here leaves only
  // this call, so the caller's loop goes on with the next row.
  void Run(const Path& p) {
    SCOPED_TRACE(p.name);
    // The fixture or the row before may have left the editor open. The click below opens it only
    // from the menu.
    Form().BackToMenue();
    Script("move 512 360\npress left\n");
    // All rows of a test share one folder. A new.gjl left by an earlier row would bring up an
    // overwrite question this row does not expect.
    for (const char* name : {"new.gjl", "noext.gjl", "base.gjl"}) fs::remove(dir_ / name);
    Write(dir_ / "other.gjl", other_);
    // Written anew for each row, because a row that answers Yes replaces it with the painted
    // level.
    Write(dir_ / "existing.gjl", other_);
    PaintSmallLevel();
    // Saves directly, without a dialog, only to clear LevelChanged.
    if (p.before == Before::Saved) Form().Levelspeichern(dir_ / "base.gjl");
    // Only the flag goes; the mark on (3, 0) stays, which is why Kept expects owner 2 there even
    // for OneStart.
    if (p.before == Before::OneStart) Game().Start2Set = false;
    ASSERT_EQ(Game().LevelChanged, p.before != Before::Saved);

    // Asked() reads all output since the last clear, so this must come right before the script
    // under test.
    ClearOutput();
    // The dollar sign is escaped because a bare one means end of input in a regex.
    Script(std::regex_replace(p.script, std::regex("\\$D"), dir_.Path().string()));
    EXPECT_EQ(Asked(), p.asked);
    EXPECT_EQ(Game().LevelChanged, p.changed);
    const TGameState& g = Game();
    switch (p.after) {
      case After::Menu:
        EXPECT_EQ(g.ScreenMode, 1);
        EXPECT_FALSE(g.EditMode);
        EXPECT_FALSE(Form().UpDown1.Visible || Form().UpDown2.Visible);
        break;
      case After::Kept:
        EXPECT_EQ(g.ScreenMode, 4);
        EXPECT_TRUE(g.EditMode);
        // 15 tells the painted level from the other one, whose last column is 11.
        EXPECT_EQ(g.MaxX, 15);
        EXPECT_EQ(Cell(2, 0).Terrain, 1);
        EXPECT_EQ(Cell(0, 0).Owner, 1);
        EXPECT_EQ(Cell(3, 0).Owner, 2);
        EXPECT_EQ(g.Start1Set, true);
        EXPECT_EQ(g.Start2Set, p.before != Before::OneStart);
        break;
      case After::New:
        EXPECT_EQ(g.ScreenMode, 4);
        EXPECT_EQ(g.MaxX, 15);
        EXPECT_EQ(g.MaxY, 13);
        EXPECT_FALSE(g.Start1Set || g.Start2Set);
        // One sum checks both that the cell is a hole and that no start mark is left on it.
        for (int x = 0; x <= g.MaxX; ++x)
          for (int y = 0; y <= g.MaxY; ++y)
            ASSERT_EQ(Cell(x, y).Terrain + Cell(x, y).Owner, 0) << x << "," << y;
        break;
      case After::Loaded: {
        EXPECT_EQ(g.ScreenMode, 4);
        EXPECT_TRUE(g.EditMode);
        EXPECT_EQ(g.MaxX, 11);
        EXPECT_EQ(g.MaxY, 10);
        // The spin controls hold the last index, not the count: 11 for 12 columns.
        EXPECT_EQ(Form().UpDown1.Position(), 11);
        EXPECT_EQ(Form().UpDown2.Position(), 10);
        EXPECT_TRUE(g.Start1Set && g.Start2Set);
        // The parentheses keep the macro from splitting the braces at their comma.
        EXPECT_EQ(Start1(), (TCellPos{5, 5}));
        EXPECT_EQ(Start2(), (TCellPos{6, 5}));
        // The editor shows what the file holds: its two starts, no older marks.
        int marks = 0;
        for (int x = 0; x <= g.MaxX; ++x)
          for (int y = 0; y <= g.MaxY; ++y) {
            EXPECT_EQ(Cell(x, y).Terrain, 4);
            marks += Cell(x, y).Owner != 0;
          }
        // The painted level's marks on (0, 0) and (3, 0) lie inside the 12 x 11 grid too; had they
        // stayed, the count would be 4.
        EXPECT_EQ(marks, 2);
        EXPECT_EQ(Cell(5, 5).Owner, 1);
        EXPECT_EQ(Cell(6, 5).Owner, 2);
        break;
      }
    }
    if (*p.savedAs) {
      level::LevelData saved;
      ASSERT_EQ(level::DecodeLevel(ReadBytes(dir_ / p.savedAs), saved), level::DecodeError::None);
      EXPECT_EQ(saved.MaxX, 15);
      // Terrain is stored column by column, 14 rows each, so (x, y) is at x * 14 + y, here 28.
      // Stored row by row, 28 would be the hole at (12, 1).
      EXPECT_EQ(saved.Terrain[2 * 14], 1);  // cell (2, 0)
      EXPECT_EQ(saved.Start2X, 3);
    }
    // Compared as std::string because == on two char pointers would compare addresses.
    if (std::string(p.savedAs) != "existing.gjl") {
      EXPECT_EQ(ReadBytes(dir_ / "existing.gjl"), other_) << "an existing file is only written after Yes";
    }
    for (const char* name : {"new.gjl", "noext.gjl"}) {
      if (std::string(p.savedAs) != name) {
        EXPECT_FALSE(fs::exists(dir_ / name)) << name;
      }
    }
  }
};

// After Yes the level is left unsaved and LevelChanged stays true; leaving does not reset it.
TEST_F(EditorKeysTest, EscLeavesTheEditorAskingOnlyWhenTheLevelHasChanges) {
  const Path paths[] = {
      {"saved", Before::Saved, "key 27\n", {}, After::Menu, false},
      {"saved, modifiers held", Before::Saved, "key 27 shift ctrl alt\n", {}, After::Menu, false},
      {"changed, Yes", Before::Changed, "box yes\nkey 27\n", {YesNo(kUnsaved, "yes")}, After::Menu, true},
      {"changed, No", Before::Changed, "box no\nkey 27\n", {YesNo(kUnsaved, "no")}, After::Kept, true},
  };
  for (const Path& p : paths) Run(p);
}

TEST_F(EditorKeysTest, CtrlNMakesANewLevelAfterAskingAboutChanges) {
  const Path paths[] = {
      {"saved", Before::Saved, "key 78 ctrl\n", {}, After::New, false},
      {"changed, Yes",
       Before::Changed,
       "box yes\nkey 78 ctrl\n",
       {YesNo(kUnsaved, "yes")},
       After::New,
       false},
      {"changed, Yes, Shift and Alt held too",
       Before::Changed,
       "box yes\nkey 78 ctrl shift alt\n",
       {YesNo(kUnsaved, "yes")},
       After::New,
       false},
      {"changed, No", Before::Changed, "box no\nkey 78 ctrl\n", {YesNo(kUnsaved, "no")}, After::Kept, true},
      {"without Ctrl", Before::Changed, "key 78\nkey 78 shift alt\n", {}, After::Kept, true},
  };
  for (const Path& p : paths) Run(p);
}

// The starts are checked before the dialog opens. The extension is added before the file is looked
// up, so "existing" still brings the overwrite question for existing.gjl. A refused or failed save
// leaves LevelChanged set.
TEST_F(EditorKeysTest, CtrlSNeedsBothStartsThenSavesThroughTheDialogAskingBeforeOverwriting) {
  // Asked() shortens a chosen path to "file"; where the level really went is checked through
  // savedAs.
  const std::string dialog = "dialog save -> ";
  const Path paths[] = {
      {"one start",
       Before::OneStart,
       "box ok\nkey 83 ctrl\n",
       {"box Starting positions of the players are not set! / Continue? [\"OK\"] -> ok"},
       After::Kept,
       true},
      {"cancelled", Before::Changed, "dialog cancel\nkey 83 ctrl\n", {dialog + "cancel"}, After::Kept, true},
      {"new name",
       Before::Changed,
       "dialog $D/new.gjl\nkey 83 ctrl\n",
       {dialog + "file"},
       After::Kept,
       false,
       "new.gjl"},
      {"new name without extension",
       Before::Changed,
       "dialog $D/noext\nkey 83 ctrl shift\n",
       {dialog + "file"},
       After::Kept,
       false,
       "noext.gjl"},
      {"existing, Yes",
       Before::Changed,
       "dialog $D/existing.gjl\nbox yes\nkey 83 ctrl\n",
       {dialog + "file", YesNo(kOverwrite, "yes")},
       After::Kept,
       false,
       "existing.gjl"},
      {"existing, No",
       Before::Changed,
       "dialog $D/existing.gjl\nbox no\nkey 83 ctrl\n",
       {dialog + "file", YesNo(kOverwrite, "no")},
       After::Kept,
       true},
      {"existing named without extension, Yes",
       Before::Saved,
       "dialog $D/existing\nbox yes\nkey 83 ctrl alt\n",
       {dialog + "file", YesNo(kOverwrite, "yes")},
       After::Kept,
       false,
       "existing.gjl"},
      {"folder that does not exist",
       Before::Changed,
       "dialog $D/none/new.gjl\nbox ok\nkey 83 ctrl\n",
       {dialog + "file", ErrorBox("Level file could not be saved.")},
       After::Kept,
       true},
      {"without Ctrl", Before::Changed, "key 83\nkey 83 shift\n", {}, After::Kept, true},
  };
  for (const Path& p : paths) Run(p);
}

// No ends the command before the dialog. Yes alone discards nothing: if the dialog is then
// cancelled or the file is missing, the painted level and its change flag remain.
TEST_F(EditorKeysTest, CtrlLAsksAboutChangesBeforeTheDialogThenLoads) {
  const std::string dialog = "dialog open -> ";
  const Path paths[] = {
      {"saved", Before::Saved, "dialog $D/other.gjl\nkey 76 ctrl\n", {dialog + "file"}, After::Loaded, false},
      {"saved, name without extension",
       Before::Saved,
       "dialog $D/other\nkey 76 ctrl\n",
       {dialog + "file"},
       After::Loaded,
       false},
      {"saved, cancelled",
       Before::Saved,
       "dialog cancel\nkey 76 ctrl\n",
       {dialog + "cancel"},
       After::Kept,
       false},
      {"changed, No", Before::Changed, "box no\nkey 76 ctrl\n", {YesNo(kUnsaved, "no")}, After::Kept, true},
      {"changed, Yes, cancelled",
       Before::Changed,
       "box yes\ndialog cancel\nkey 76 ctrl\n",
       {YesNo(kUnsaved, "yes"), dialog + "cancel"},
       After::Kept,
       true},
      {"changed, Yes, loaded",
       Before::Changed,
       "box yes\ndialog $D/other.gjl\nkey 76 ctrl shift\n",
       {YesNo(kUnsaved, "yes"), dialog + "file"},
       After::Loaded,
       false},
      {"changed, Yes, no such file",
       Before::Changed,
       "box yes\ndialog $D/missing.gjl\nbox ok\nkey 76 ctrl\n",
       {YesNo(kUnsaved, "yes"), dialog + "file", ErrorBox("Level data could not be loaded.")},
       After::Kept,
       true},
      {"without Ctrl", Before::Changed, "key 76\n", {}, After::Kept, true},
  };
  for (const Path& p : paths) Run(p);
}

TEST_F(EditorKeysTest, ALevelPaintedAndSavedInTheEditorIsTheLevelOfTheNextGame) {
  PaintSmallLevel();
  // Tool 3 with the second class gives terrain 3 * 1 + 3 = 6.
  Key('3');
  Key('W');
  Press(1, 1);  // a tile of terrain 6 in the odd row
  const std::string path = dir_ / "painted.gjl";
  // The path is queued before Ctrl+S, which takes it as the dialog's answer.
  Script("dialog " + path + "\nkey 83 ctrl\nkey 27\n");  // saved: Esc asks nothing
  ASSERT_EQ(Game().ScreenMode, 1);

  // From the menu this click starts a game rather than the editor, and its open dialog takes the
  // queued path.
  Script("dialog " + path + "\nmove 512 260\npress left\n");
  const TGameState& g = Game();
  ASSERT_EQ(g.ScreenMode, 4);
  EXPECT_FALSE(g.EditMode);
  EXPECT_EQ(g.MaxX, 15);
  EXPECT_EQ(g.MaxY, 13);
  for (int x = 0; x <= g.MaxX; ++x) {
    for (int y = 0; y <= g.MaxY; ++y) {
      // (2, 0) gives 1, (1, 1) gives 6, and a cell never painted, such as (4, 0), gives 0.
      const int terrain = (y == 0 && x < 4) ? 1 : (x == 1 && y == 1) ? 6 : 0;
      ASSERT_EQ(Cell(x, y).Terrain, terrain) << x << "," << y;
    }
  }
  EXPECT_EQ(Start1(), (TCellPos{0, 0}));
  EXPECT_EQ(Start2(), (TCellPos{3, 0}));
  EXPECT_EQ(Cell(0, 0).Owner, 1);
  EXPECT_EQ(Cell(3, 0).Owner, 2);
  EXPECT_EQ(Cell(1, 0).Owner, 0);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_EQ(g.Round, 1);
}

}  // namespace
}  // namespace editortest
