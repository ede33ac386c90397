// Saving and loading levels through the main window: the bytes on disk, what a load changes, and
// that refused files and failed saves change nothing at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "map/level_files.h"

namespace {

using namespace leveltest;

constexpr const char* kLoadFailed = "Level data could not be loaded.";
constexpr const char* kSaveFailed = "Level file could not be saved.";

class LevelFileTest : public GameTest {
 protected:
  // A level whose terrain depends on both coordinates, so a row/column mix-up shows.
  void MakeMarkedLevel(int columns, int rows, TCellPos s1, TCellPos s2) {
    MakeLevel(columns, rows, 0, s1, s2);
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) Game().Map[x][y].Terrain = uint8_t((x * 7 + y * 3) % 10);
  }

  TempFolder dir_;
};

TEST_F(LevelFileTest, SavesTheSixteenByFourteenExampleByteForByteOverALongerFile) {
  MakeMarkedLevel(16, 14, {2, 3}, {12, 9});
  Game().Map[4][4].Units = 99;  // play fields are never written
  Game().LevelChanged = true;
  const std::string path = dir_ / "example.gjl";
  WriteBytes(path, std::vector<uint8_t>(1000, 7));

  Form().Levelspeichern(path);

  const std::vector<uint8_t> bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 236u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
            (std::vector<uint8_t>{0x0F, 0x00, 0x0D, 0x00, 0x02, 0x00, 0x03, 0x00, 0x0C, 0x00, 0x09, 0x00}));
  EXPECT_EQ(bytes[43], Game().Map[2][3].Terrain);
  EXPECT_EQ(bytes[189], Game().Map[12][9].Terrain);
  EXPECT_EQ(bytes[235], Game().Map[15][13].Terrain);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 14; ++y) ASSERT_EQ(bytes[12 + x * 14 + y], Game().Map[x][y].Terrain) << x << "," << y;
  EXPECT_FALSE(Game().LevelChanged);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"example.gjl"});  // no temporary file left behind
  EXPECT_EQ(Output().find("\"box\""), std::string::npos) << Output();
}

// A 20 x 12 level loaded over a 16 x 14 one: size, starts and terrain come from the file, the
// overlapping cells keep their play fields, the new ones are zero, and the view goes to the corner.
TEST_F(LevelFileTest, LoadReplacesTheLevelAndKeepsPlayFieldsOfSharedCells) {
  MakeMarkedLevel(20, 12, {19, 0}, {0, 11});
  const std::string path = dir_ / "wide.gjl";
  Form().Levelspeichern(path);
  std::vector<uint8_t> terrain;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 12; ++y) terrain.push_back(Game().Map[x][y].Terrain);

  MakeLevel(16, 14, 5, {3, 3}, {4, 4});
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 14; ++y) Game().Map[x][y] = TCell{5, uint8_t(y % 3), uint8_t(x), 1, uint8_t(x + y)};
  Game().Start1Set = Game().Start2Set = false;
  Game().LevelChanged = true;
  Game().ScrollX = 3;
  Game().ScrollY = 2;

  Form().Levelladen(path);

  EXPECT_EQ(Game().MaxX, 19);
  EXPECT_EQ(Game().MaxY, 11);
  ASSERT_EQ(Game().Map.Columns(), 20u);
  ASSERT_EQ(Game().Map.Rows(), 12u);
  EXPECT_EQ((TCellPos{Game().Start1X, Game().Start1Y}), (TCellPos{19, 0}));
  EXPECT_EQ((TCellPos{Game().Start2X, Game().Start2Y}), (TCellPos{0, 11}));
  EXPECT_TRUE(Game().Start1Set);
  EXPECT_TRUE(Game().Start2Set);
  EXPECT_FALSE(Game().LevelChanged);
  EXPECT_EQ(Game().ScrollX, 0);
  EXPECT_EQ(Game().ScrollY, 0);
  EXPECT_EQ(Form().UpDown1.Position(), 19);
  EXPECT_EQ(Form().UpDown2.Position(), 11);
  size_t i = 0;
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 12; ++y) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      const TCell& c = Game().Map[x][y];
      ASSERT_EQ(c.Terrain, terrain[i++]);
      const TCell old = x < 16 ? TCell{0, uint8_t(y % 3), uint8_t(x), 1, uint8_t(x + y)} : TCell{};
      ASSERT_EQ(c.Element, old.Element);
      ASSERT_EQ(c.Life, old.Life);
      ASSERT_EQ(c.Owner, old.Owner);
      ASSERT_EQ(c.Units, old.Units);
    }
  }
}

// Starts on holes, terrain 0 and 9, and bytes after the last cell: all fine.
TEST_F(LevelFileTest, LoadsEdgeValuesAndIgnoresTrailingBytes) {
  std::vector<uint8_t> bytes = LevelBytes(2, 1, 0, 0, 2, 1, 0);
  bytes.insert(bytes.end(), {0, 9, 9, 9, 9, 0});
  bytes.insert(bytes.end(), 100, 0xFF);
  WriteBytes(dir_ / "edges.gjl", bytes);

  Form().Levelladen(dir_ / "edges.gjl");

  EXPECT_EQ(Output().find("\"box\""), std::string::npos) << Output();
  ASSERT_EQ(Game().Map.Columns(), 3u);
  ASSERT_EQ(Game().Map.Rows(), 2u);
  EXPECT_EQ(Game().Map[0][0].Terrain, 0);
  EXPECT_EQ(Game().Map[0][1].Terrain, 9);
  EXPECT_EQ(Game().Map[2][1].Terrain, 0);
  EXPECT_EQ((TCellPos{Game().Start2X, Game().Start2Y}), (TCellPos{2, 1}));
}

// In the editor a loaded level shows its two starts and no marks left from before.
TEST_F(LevelFileTest, LoadInTheEditorMarksExactlyTheTwoStarts) {
  MakeMarkedLevel(6, 5, {1, 2}, {4, 3});
  const std::string path = dir_ / "small.gjl";
  Form().Levelspeichern(path);
  MakeLevel(8, 8, 2);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) Game().Map[x][y].Owner = uint8_t(1 + (x + y) % 2);
  Game().EditMode = true;

  Form().Levelladen(path);

  for (int x = 0; x < 6; ++x) {
    for (int y = 0; y < 5; ++y) {
      const uint8_t expected = (x == 1 && y == 2) ? 1 : (x == 4 && y == 3) ? 2 : 0;
      EXPECT_EQ(Game().Map[x][y].Owner, expected) << x << "," << y;
    }
  }
}

// Every damaged shape is refused with one box, before anything changes.
TEST_F(LevelFileTest, RefusedFilesChangeNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"header cut short", std::vector<uint8_t>(11, 0)},
      {"one cell short", LevelBytes(15, 13, 2, 3, 12, 9, 16 * 14 - 1)},
      {"header only", LevelBytes(0, 0, 0, 0, 0, 0, 0)},
      {"player 1 column outside", LevelBytes(15, 13, 16, 3, 12, 9, 16 * 14)},
      {"player 1 row outside", LevelBytes(15, 13, 2, 14, 12, 9, 16 * 14)},
      {"player 2 column outside", LevelBytes(15, 13, 2, 3, 16, 9, 16 * 14)},
      {"player 2 row outside", LevelBytes(15, 13, 2, 3, 12, 65535, 16 * 14)},
      {"terrain 10 in the last cell",
       [] {
         auto b = LevelBytes(15, 13, 2, 3, 12, 9, 16 * 14);
         b.back() = 10;
         return b;
       }()},
      {"terrain 255 in the first cell",
       [] {
         auto b = LevelBytes(15, 13, 2, 3, 12, 9, 16 * 14);
         b[12] = 255;
         return b;
       }()},
      {"claims 65536 x 65536 cells", LevelBytes(65535, 65535, 0, 0, 1, 1, 300)},
  };

  // An edited level in the editor, with a view, flags and spin controls unlike what any file gives.
  MakeMarkedLevel(18, 15, {2, 2}, {9, 9});
  for (int x = 0; x < 18; ++x)
    for (int y = 0; y < 15; ++y) Game().Map[x][y].Units = uint8_t(x * 15 + y);
  Game().Map[2][2].Owner = 1;
  Game().EditMode = true;
  Game().ScreenMode = 4;
  Game().ScrollX = 2;
  Game().ScrollY = 3;
  Game().LevelChanged = true;
  Game().Start2Set = false;
  Form().UpDown1.SetDesignPosition(23);
  Form().UpDown2.SetDesignPosition(9);
  const Snapshot before = Take(Runner());

  auto expectRefused = [&](const std::string& path) {
    ClearOutput();
    Script("box ok\n");
    Form().Levelladen(path);
    EXPECT_EQ(BoxCount(Output(), kLoadFailed, "Error"), 1) << Output();
    ExpectSame(Take(Runner()), before);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(dir_ / "bad.gjl", c.bytes);
    expectRefused(dir_ / "bad.gjl");
  }
  {
    SCOPED_TRACE("missing file");
    expectRefused(dir_ / "missing.gjl");
  }
  {
    SCOPED_TRACE("a folder");
    fs::create_directory(dir_ / "folder.gjl");
    expectRefused(dir_ / "folder.gjl");
  }
}

// Runs the body with an unprivileged effective user when the tests run as root, so that folder
// permissions bind.
class Unprivileged {
 public:
  Unprivileged() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) changed_ = seteuid(65534) == 0;
  }
  ~Unprivileged() {
    if (changed_) (void)seteuid(0);
  }

 private:
  bool wasRoot_;
  bool changed_ = false;
};

// A failed save keeps the old file byte for byte, leaves no temporary file and changes nothing in
// the game: the level stays unsaved.
TEST_F(LevelFileTest, FailedSaveKeepsTheOldFileAndTheLevelUnsaved) {
  MakeMarkedLevel(16, 14, {2, 3}, {12, 9});
  Game().LevelChanged = true;
  const std::vector<uint8_t> old = LevelBytes(3, 3, 0, 0, 3, 3, 16, 4);

  struct Case {
    const char* what;
    std::string folder;  // inside the temporary folder
    std::string target;  // relative to that folder
    bool readOnly;
  };
  const Case cases[] = {
      {"a folder it cannot write", "locked", "level.gjl", true},
      {"a folder where the file should be", "shadowed", "level.gjl", false},
      {"a folder that does not exist", "", "missing/level.gjl", false},
  };
  chmod(dir_.Path().c_str(), 0755);  // reachable for the unprivileged user
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string oldPath;
    if (!c.folder.empty()) {
      fs::create_directory(dir_.Path() / c.folder);
      oldPath = dir_ / (c.folder + "/" + c.target);
      if (c.readOnly) {
        WriteBytes(oldPath, old);
        chmod((dir_ / c.folder).c_str(), 0555);
      } else {
        // The target name is taken by a folder holding the old level: rename cannot replace it.
        fs::create_directory(oldPath);
        oldPath += "/inside.gjl";
        WriteBytes(oldPath, old);
      }
    }
    const std::string target = dir_ / (c.folder.empty() ? c.target : c.folder + "/" + c.target);
    const Snapshot before = Take(Runner());
    ClearOutput();
    Script("box ok\n");
    {
      Unprivileged user;
      if (c.readOnly && faccessat(AT_FDCWD, (dir_ / c.folder).c_str(), W_OK, AT_EACCESS) == 0) {
        ADD_FAILURE() << "cannot make a folder read-only here";
        continue;
      }
      Form().Levelspeichern(target);
    }
    EXPECT_EQ(BoxCount(Output(), kSaveFailed, "Error"), 1) << Output();
    EXPECT_TRUE(Game().LevelChanged);
    ExpectSame(Take(Runner()), before);
    if (!oldPath.empty()) {
      EXPECT_EQ(ReadBytes(oldPath), old);
      chmod((dir_ / c.folder).c_str(), 0755);
      EXPECT_EQ(dir_.Names(c.folder).size(), 1u) << "a temporary file was left behind";
    }
  }
}

}  // namespace
