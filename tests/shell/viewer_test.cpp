// The viewer in the real window on the headless backend: watching a saved
// game shows exactly the game's matches forwards and back, "Play from here"
// continues from the match on show, a damaged file changes nothing, and
// "Game over" offers the game just played.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ai/headless_game.h"
#include "game/saved_game.h"
#include "map/level_io.h"
#include "support/game_fixture.h"
#include "support/shipped_level.h"

namespace {

namespace fs = std::filesystem;

class ViewerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = fs::path(testing::TempDir()) / ("viewer-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // A Hard-against-Easy game on a shipped level, written as a saved game;
  // `matches` gets the match after every command.
  std::string WriteGame(int levelNumber, std::vector<game::Match>& matches, int rounds = 1000) {
    game::SavedGame saved;
    const level::LevelData level = ShippedLevel(levelNumber, &saved.LevelBytes);
    saved.LevelName = "Level" + std::to_string(levelNumber) + ".gjl";
    saved.Seed = 5;
    game::History full;
    ai::PlayGame(level, ai::Strength::Hard, ai::Strength::Easy, 5, &full);
    game::Match m = full.SetUp();
    saved.Record.Reset(m);
    matches = {m};
    for (const game::Played& p : full.Commands()) {
      if (m.Round > rounds) break;
      saved.Record.Play(m, p.Move);
      matches.push_back(m);
    }
    const std::string path = (dir_ / "watched.kgs").string();
    std::ofstream(path, std::ios::binary) << game::WriteSavedGame(saved);
    return path;
  }

  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // What the window shows is the match `m` (its board and turn).
  void ExpectShown(const game::Match& m, size_t at) {
    const game::Match shown = Form().MatchFromGame();
    ASSERT_TRUE(shown.Board == m.Board) << "board at " << at;
    ASSERT_EQ(shown.Player, m.Player) << at;
    ASSERT_EQ(shown.Round, m.Round) << at;
    ASSERT_EQ(shown.MoveAvailable, m.MoveAvailable) << at;
    ASSERT_EQ(shown.SwapAvailable, m.SwapAvailable) << at;
    ASSERT_EQ(shown.Carrying.Element, m.Carrying.Element) << at;
  }

  fs::path dir_;
};

TEST_F(ViewerTest, KeysStepThroughExactlyTheGamesMatchesAndLeaveTheFileAlone) {
  std::vector<game::Match> matches;
  const std::string path = WriteGame(3, matches, 12);
  const std::string before = Bytes(path);
  ASSERT_TRUE(Form().WatchGame(path));
  ASSERT_TRUE(Form().Viewer);
  EXPECT_FALSE(Form().InGame());
  ExpectShown(matches[0], 0);
  for (size_t i = 1; i < matches.size(); ++i) {
    Script("key 39\n");  // Right: one command on
    ExpectShown(matches[i], i);
  }
  for (size_t i = matches.size() - 1; i-- > 0;) {
    Script("key 37\n");  // Left: one command back
    ExpectShown(matches[i], i);
  }
  // A turn at a time, the ends, and the bar.
  const review::Replay& r = *Form().Viewer->Replay;
  Script("key 40\nkey 40\n");
  EXPECT_EQ(r.Position(), r.TurnStarts()[2]);
  ExpectShown(matches[r.Position()], r.Position());
  Script("key 33\n");
  EXPECT_EQ(r.Position(), r.TurnStarts()[1]);
  Script("key 35\n");
  ExpectShown(matches.back(), r.Size());
  Script("key 36\n");
  ExpectShown(matches[0], 0);
  const viewer::Layout l = viewer::LayoutFor(1024, 768);
  Script("move " + std::to_string(l.Bar.Right - 1) + " " + std::to_string(l.Bar.Top + 4) + "\npress left\n");
  EXPECT_EQ(r.RoundAt(r.Position()), r.LastRound());
  ExpectShown(matches[r.Position()], r.Position());
  // Playing on its own, then Esc back to the menu.
  Script("key 36\nkey 32\nwait 3000\n");
  EXPECT_GT(r.Position(), 0u);
  ExpectShown(matches[r.Position()], r.Position());
  Script("key 27\n");
  EXPECT_FALSE(Form().Viewer);
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Bytes(path), before);
}

TEST_F(ViewerTest, PlayFromHereContinuesFromTheMatchOnShow) {
  std::vector<game::Match> matches;
  const std::string path = WriteGame(0, matches, 8);
  const std::string before = Bytes(path);
  ASSERT_TRUE(Form().WatchGame(path));
  // Part-way into a turn, so the undo steps of that turn come along.
  const review::Replay& r = *Form().Viewer->Replay;
  const size_t at = r.TurnStarts()[5] + 1;
  ASSERT_LT(at, r.Size());
  for (size_t i = 0; i < at; ++i) Script("key 39\n");
  Script("key 80\n");  // P
  EXPECT_FALSE(Form().Viewer);
  ASSERT_TRUE(Form().InGame());
  ExpectShown(matches[at], at);
  EXPECT_EQ(Form().GameRecord.Commands().size(), at);
  EXPECT_TRUE(Form().GameRecord.CanUndo());
  // The game goes on from there by the rules: ending the turn hands it over.
  const uint8_t mover = Game().CurrentPlayer;
  Script("key 13\n");
  EXPECT_NE(Game().CurrentPlayer, mover);
  EXPECT_EQ(Bytes(path), before);
}

TEST_F(ViewerTest, ADamagedFileIsRefusedWithTheLoadBoxAndNothingChanges) {
  std::vector<game::Match> matches;
  const std::string path = WriteGame(1, matches, 3);
  std::string text = Bytes(path);
  text.insert(text.size() / 2, "#");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  Script("box ok\n");
  const std::string dump = Runner().DumpJson();
  EXPECT_FALSE(Form().WatchGame(path));
  EXPECT_NE(Output().find("\"text\": \"Saved game could not be loaded.\""), std::string::npos) << Output();
  EXPECT_FALSE(Form().Viewer);
  EXPECT_EQ(Runner().DumpJson(), dump);
}

TEST_F(ViewerTest, GameOverOffersWatchAndOkStaysAsItWas) {
  std::vector<game::Match> matches;
  const std::string path = WriteGame(0, matches);
  ASSERT_TRUE(matches.back().Over);
  // Resuming a finished game shows "Game over" at once.
  Script("box ok\n");
  ASSERT_TRUE(Form().LoadGame(path));
  EXPECT_NE(Output().find("\"caption\": \"Game over\", \"buttons\": [\"OK\"], \"answer\": \"ok\""),
            std::string::npos)
      << Output();
  EXPECT_FALSE(Form().Viewer);
  EXPECT_EQ(Game().ScreenMode, 1);
  Script("box extra\n");
  ASSERT_TRUE(Form().LoadGame(path));
  ASSERT_TRUE(Form().Viewer);
  EXPECT_EQ(Form().Viewer->Replay->Size(), matches.size() - 1);
  ExpectShown(matches[0], 0);
}

}  // namespace
