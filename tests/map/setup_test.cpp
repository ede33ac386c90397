// Starting a game: the level chosen or drawn, the tiles dealt from the seeded generator, the
// players placed and the turn state fresh.
#include <set>
#include <string>
#include <vector>

#include "map/level_files.h"
#include "shell/random.h"

namespace {

using namespace leveltest;

// Life at set-up by terrain 1..9.
constexpr uint8_t kSetupLife[10] = {0, 6, 3, 6, 4, 2, 3, 2, 1, 0};

struct Dealt {
  uint8_t Element = 0, Units = 0;
};

// The draws a game start must take: cell by cell, x outside and y inside, holes skipped, and per
// tile the element, then the band, then the amount.
std::vector<std::vector<Dealt>> Deal(uint32_t seed, const TMap& map, TRandom& r) {
  r.Seed(seed);
  std::vector<std::vector<Dealt>> dealt(map.Columns(), std::vector<Dealt>(map.Rows()));
  for (size_t x = 0; x < map.Columns(); ++x) {
    for (size_t y = 0; y < map.Rows(); ++y) {
      if (map[x][y].Terrain == 0) continue;
      Dealt& d = dealt[x][y];
      d.Element = uint8_t(r.R(3));
      const uint32_t band = r.R(20);
      d.Units = uint8_t(band == 0 ? 20 + r.R(10) : band <= 3 ? 10 + r.R(10) : 1 + r.R(9));
    }
  }
  return dealt;
}

class SetupTest : public GameTest {
 protected:
  // A 12 x 9 level with every terrain 0..9 in many places; holes and tiles hold leftovers of an
  // earlier game. Saved and left loaded in memory, so a load keeps the leftovers of every cell.
  std::string SaveMixedLevel(const std::string& name, TCellPos s1 = {1, 0}, TCellPos s2 = {10, 8}) {
    MakeLevel(12, 9, 0, s1, s2);
    for (int x = 0; x < 12; ++x)
      for (int y = 0; y < 9; ++y) Game().Map[x][y] = TCell{uint8_t((x + 2 * y) % 10), 2, 77, 2, 123};
    const std::string path = dir_ / name;
    Form().Levelspeichern(path);
    return path;
  }

  void StartFromMenu(uint32_t seed, const std::string& path) {
    Script("seed " + std::to_string(seed) + "\ndialog " + path + "\nmove 520 260\npress left\n");
  }

  TempFolder dir_;
};

TEST_F(SetupTest, FixedSeedDealsEveryTileInLoopOrderAndPlacesBothPlayers) {
  for (uint32_t seed : {1u, 2u, 20240611u}) {
    SCOPED_TRACE(seed);
    Game().ScreenMode = 1;
    const std::string path = SaveMixedLevel("mixed.gjl");
    const TMap before = Game().Map;
    StartFromMenu(seed, path);
    ASSERT_EQ(Game().ScreenMode, 4);

    TRandom expected;
    const auto dealt = Deal(seed, before, expected);
    for (int x = 0; x < 12; ++x) {
      for (int y = 0; y < 9; ++y) {
        SCOPED_TRACE(::testing::Message() << x << "," << y);
        const TCell& c = Game().Map[x][y];
        const uint8_t t = before[x][y].Terrain;
        ASSERT_EQ(c.Terrain, t);
        if (t == 0) {  // holes keep whatever they held
          ASSERT_EQ(c.Element, 2);
          ASSERT_EQ(c.Life, 77);
          ASSERT_EQ(c.Owner, 2);
          ASSERT_EQ(c.Units, 123);
          continue;
        }
        const bool start1 = x == 1 && y == 0, start2 = x == 10 && y == 8;
        ASSERT_EQ(c.Element, dealt[x][y].Element);
        ASSERT_EQ(c.Life, kSetupLife[t]);
        ASSERT_EQ(c.Owner, start1 ? 1 : start2 ? 2 : 0);
        ASSERT_EQ(c.Units, start1 || start2 ? 10 : dealt[x][y].Units);
      }
    }
    // Exactly the draws above were taken: the generator is where the replay left it.
    EXPECT_EQ(Form().Random.R(1000000), expected.R(1000000));

    uint16_t resources[3][3] = {};
    resources[dealt[1][0].Element][1] = 10;
    resources[dealt[10][8].Element][2] = 10;
    for (int e = 0; e < 3; ++e)
      for (int p = 1; p <= 2; ++p) EXPECT_EQ(Game().Resources[e][p], resources[e][p]) << e << "," << p;
  }
}

TEST_F(SetupTest, SnakesAreOneToTwentyNineInAllThreeBands) {
  MakeLevel(60, 40, 4, {0, 0}, {59, 39});
  const std::string path = dir_ / "big.gjl";
  Form().Levelspeichern(path);
  Form().Random.Seed(7);
  Script("dialog " + path + "\n");
  Form().LevelStart();

  std::set<int> bands, elements;
  for (int x = 0; x < 60; ++x) {
    for (int y = 0; y < 40; ++y) {
      const TCell& c = Game().Map[x][y];
      ASSERT_GE(c.Units, 1);
      ASSERT_LE(c.Units, 29);
      bands.insert(c.Units / 10);
      elements.insert(c.Element);
    }
  }
  EXPECT_EQ(bands, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(elements, (std::set<int>{0, 1, 2}));
}

// Whatever the last game or the editor left, a new game starts at round 1 with player 1 to move.
TEST_F(SetupTest, ResetsTheTurnStateAndKeepsTheRest) {
  const std::string path = SaveMixedLevel("mixed.gjl");
  TGameState& g = Game();
  g.Round = 7;
  g.CurrentPlayer = 2;
  g.WarnPhase = 2;
  g.SnakeAnim[1] = TSnakeAnim{3, 1, -1};
  g.SnakeAnim[2] = TSnakeAnim{2, 1, -1};
  g.MoveAvailable = g.SwapAvailable = false;
  g.CarryElement = 1;
  g.CarryUnits = 33;
  g.Selected = true;
  g.Winner = 2;
  Form().PfeilTimer.SetEnabled(true);
  Form().SchlangenTimer1.SetEnabled(false);

  Script("dialog " + path + "\n");
  Form().LevelStart();

  EXPECT_EQ(g.Round, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_EQ(g.WarnPhase, 0);
  EXPECT_EQ(g.SnakeAnim[1].Kind, 1);
  EXPECT_EQ(g.SnakeAnim[2].Kind, 0);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(g.SnakeAnim[p].Frame, 0) << p;
    EXPECT_EQ(g.SnakeAnim[p].Step, 1) << p;
  }
  EXPECT_TRUE(g.MoveAvailable);
  EXPECT_TRUE(g.SwapAvailable);
  EXPECT_EQ(g.CarryElement, -1);
  EXPECT_FALSE(g.Selected);
  EXPECT_FALSE(Form().PfeilTimer.Enabled());
  EXPECT_TRUE(Form().SchlangenTimer1.Enabled());
  EXPECT_EQ(g.ScreenMode, 4);
  EXPECT_EQ(g.Winner, 2);
  EXPECT_EQ(g.CarryUnits, 33);
}

TEST_F(SetupTest, SecondGameInheritsNothingFromTheFirst) {
  const std::string first = SaveMixedLevel("first.gjl");
  const std::string second = SaveMixedLevel("second.gjl", {0, 1}, {11, 7});
  StartFromMenu(5, first);
  // The first game runs on and is abandoned with a tile selected.
  TGameState& g = Game();
  for (auto& row : g.Resources)
    for (auto& r : row) r = 50;
  g.Round = 9;
  g.CurrentPlayer = 2;
  g.Selected = true;
  g.SelX = 1;
  g.SelY = 0;
  Form().PfeilTimer.SetEnabled(true);
  Form().BackToMenue();

  StartFromMenu(6, second);

  const TCell& s1 = g.Map[0][1];
  const TCell& s2 = g.Map[11][7];
  EXPECT_EQ(s1.Owner, 1);
  EXPECT_EQ(s2.Owner, 2);
  EXPECT_EQ(g.Map[1][0].Owner, 0);  // the first game's start is neutral again
  EXPECT_EQ(g.Map[10][8].Owner, 0);
  for (int e = 0; e < 3; ++e) {
    EXPECT_EQ(g.Resources[e][1], e == s1.Element ? 10 : 0) << e;
    EXPECT_EQ(g.Resources[e][2], e == s2.Element ? 10 : 0) << e;
  }
  EXPECT_EQ(g.Round, 1);
  EXPECT_EQ(g.CurrentPlayer, 1);
  EXPECT_FALSE(g.Selected);
  EXPECT_FALSE(Form().PfeilTimer.Enabled());
}

// A failed load over an edited map may leave a start outside it: the box has said so, no game
// starts, nothing is dealt and the menu stays.
TEST_F(SetupTest, StartOutsideTheMapStartsNoGame) {
  struct Case {
    const char* what;
    TCellPos s1, s2;
  };
  const Case cases[] = {
      // Row 3 of a 3-row map: in column-major storage that is where cell (1, 0) lies.
      {"player 1 below the last row", {0, 3}, {2, 1}},
      {"player 2 right of the last column", {1, 1}, {4, 0}},
      {"both outside", {9, 9}, {0, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game().ScreenMode = 1;
    MakeLevel(4, 3, 1, c.s1, c.s2);
    Script("move 520 260\n");
    const Snapshot before = Take(Runner());
    ClearOutput();
    Script("dialog " + (dir_ / "missing.gjl") + "\nbox ok\npress left\n");
    EXPECT_EQ(BoxCount(Output(), "Level data could not be loaded.", "Error"), 1);
    EXPECT_EQ(Game().ScreenMode, 1);
    EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
    ExpectSame(Take(Runner()), before);
  }
}

// A blink started by the last game's final round end (the warnings go 3, 2, 1 and back over
// 1.2 s) must neither show in the next game nor be running when its first blink begins.
TEST_F(SetupTest, ANewGameStopsABlinkLeftRunning) {
  const std::string path = SaveMixedLevel("mixed.gjl");
  for (int elapsed : {0, 300, 700}) {
    SCOPED_TRACE(elapsed);
    Game().ScreenMode = 1;
    Game().WarnPhase = 3;  // as a round end with a tile in its last round starts it
    Form().WarnTimer.SetEnabled(true);
    Script("wait " + std::to_string(elapsed) + "\n");
    StartFromMenu(4, path);
    ASSERT_EQ(Game().ScreenMode, 4);
    for (int t = 0; t < 15; ++t) {
      Script("wait 100\n");
      ASSERT_EQ(Game().WarnPhase, 0) << "after " << (t + 1) * 100 << " ms";
    }
    EXPECT_FALSE(Form().WarnTimer.Enabled() || Form().WarnTimer2.Enabled());
  }
}

// Before any level is read the map is a single hole: the game starts on it and the first turn
// change finds no tile for either player.
TEST_F(SetupTest, FirstGameOnAnUnreadableLevelEndsWithNobodyWins) {
  Script("box ok\n");
  StartFromMenu(3, dir_ / "missing.gjl");
  EXPECT_EQ(BoxCount(Output(), "Level data could not be loaded.", "Error"), 1) << Output();
  ASSERT_EQ(Game().ScreenMode, 4);
  EXPECT_EQ(Game().MaxX, 0);
  EXPECT_EQ(Game().MaxY, 0);
  EXPECT_EQ(Game().Map[0][0].Terrain, 0);
  EXPECT_EQ(Game().Map[0][0].Owner, 2);
  EXPECT_EQ(Game().Map[0][0].Units, 10);

  Script("box ok\nkey 13\n");
  EXPECT_EQ(BoxCount(Output(), "Nobody wins!", "Game over"), 1) << Output();
  EXPECT_EQ(Game().ScreenMode, 1);
}

// With the dialog cancelled the level is Level/Level<n>.gjl beside the program, n the first draw.
TEST_F(SetupTest, CancelledDialogLoadsTheLevelNamedByTheFirstDraw) {
  fs::create_directory(dir_.Path() / "Level");
  for (int n = 0; n <= 10; ++n) {
    // Each level tells itself apart by its width.
    WriteBytes(dir_ / ("Level/Level" + std::to_string(n) + ".gjl"),
               LevelBytes(uint16_t(n + 1), 2, 0, 0, 1, 0, CellCount(uint16_t(n + 1), 2)));
  }
  Game().AppDir = dir_.Path().string() + "/";

  std::set<int> loaded;
  for (uint32_t seed = 0; seed < 150; ++seed) {
    SCOPED_TRACE(seed);
    TRandom r;
    r.Seed(seed);
    const int n = int(r.R(11));
    Form().Random.Seed(seed);
    Script("dialog cancel\n");
    Form().LevelStart();
    ASSERT_EQ(Game().MaxX, n + 1);
    loaded.insert(n);
  }
  EXPECT_EQ(loaded.size(), 11u);
  EXPECT_EQ(Output().find("\"box\""), std::string::npos) << Output();

  // A missing level is reported by the reader, and the game goes on with the map it has.
  fs::remove_all(dir_.Path() / "Level");
  const uint16_t maxX = Game().MaxX;
  Script("dialog cancel\nbox ok\n");
  Form().LevelStart();
  EXPECT_EQ(BoxCount(Output(), "Level data could not be loaded.", "Error"), 1) << Output();
  EXPECT_EQ(Game().MaxX, maxX);
  EXPECT_EQ(Game().ScreenMode, 4);
}

}  // namespace
