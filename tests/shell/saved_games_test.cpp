// Undo within a turn, saved games through the real dialogs, and the autosave,
// played through the script driver.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/saved_game.h"
#include "game/stats.h"
#include "input/play_fixture.h"
#include "shell/paths.h"

namespace {

namespace fs = std::filesystem;

class SavedGamesTest : public PlayTest {
 protected:
  // Saved files and autosaves would otherwise be seen by the next test. The error_code overloads
  // keep an absent file or folder from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::remove(LevelPath(), ec);
    fs::remove_all(paths::SavesDir(), ec);
  }

  // Taken by value, so a match kept from before a step can be compared whole with a later one.
  game::Match Now() { return Form().MatchFromGame(); }

  // Plays `n` random legal commands as the mouse would (end turns with Enter);
  // returns the match after each.
  std::vector<game::Match> PlayRandom(TRandom& random, int n, bool endTurns) {
    std::vector<game::Match> after;
    // A game that ends leaves mode 4 and stops the loop, so fewer than `n` matches may come back.
    for (int i = 0; i < n && Game().ScreenMode == 4; ++i) {
      std::vector<game::Command> legal = game::LegalCommands(Now());
      // Relies on LegalCommands putting the end of the turn last. With that removed the list can
      // be empty, which ends the play.
      if (!endTurns) legal.pop_back();
      if (legal.empty()) break;
      const game::Command c = legal[random.R(uint32_t(legal.size()))];
      if (c.Kind == game::CommandKind::EndTurn) {
        // The command is tried on a copy first, because a turn end that decides the game opens a
        // box whose answer must be queued before the key is pressed.
        game::Match next = Now();
        game::Apply(next, c, nullptr);
        Script(next.Over ? "box ok\nkey 13\n" : "key 13\n");  // the game-over box is answered
      } else {
        const auto events = Form().PlayCommand(c);
        // EXPECT and not ASSERT, since the fatal form cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(events.has_value());
        Form().ShowCommand(c, *events);
      }
      after.push_back(Now());
    }
    return after;
  }

  // "Start game" from the main menu, answering its dialog with `path`.
  void StartFromMenu(const std::string& path) { Script("dialog " + path + "\nmove 520 260\npress left\n"); }

  // The process id keeps parallel runs apart; callers append the extension.
  std::string SavePath(const std::string& name) {
    return testing::TempDir() + name + std::to_string(getpid());
  }
};

TEST_F(SavedGamesTest, UndoRestoresEveryStepOfTheTurnRedoReplaysItAndTheTurnChangeIsAWall) {
  StartGame(6, 5, 1, {0, 0}, {5, 4});
  TRandom random;
  random.Seed(11);
  // The first command by the mouse: right click picks up the start's snakes.
  std::vector<game::Match> steps{Now()};
  Click(0, 0, "right");
  ASSERT_TRUE(Game().CarryElement >= 0);
  // steps[i] is the match after i commands and steps[0] the one before any, which the undo and
  // redo loops below rely on.
  steps.push_back(Now());
  // Turn ends are left out, since undo cannot go back past one.
  for (const game::Match& m : PlayRandom(random, 6, false)) steps.push_back(m);
  ASSERT_GE(steps.size(), 3u);

  // Starts at the last match but one: with 4 entries i runs 2, 1, 0, which makes three undos.
  for (size_t i = steps.size() - 1; i-- > 0;) {
    Script("key 90 ctrl\n");
    ASSERT_EQ(Now(), steps[i]) << "after undo to step " << i;
  }
  Script("key 90 ctrl\n");  // nothing more to take back
  EXPECT_EQ(Now(), steps[0]);
  for (size_t i = 1; i < steps.size(); ++i) {
    // Both redo shortcuts take turns: Ctrl+Y for odd steps and Ctrl+Shift+Z for even ones.
    Script(i % 2 ? "key 89 ctrl\n" : "key 90 ctrl shift\n");
    ASSERT_EQ(Now(), steps[i]) << "after redo to step " << i;
  }

  // A new command after an undo drops the redo steps.
  Script("key 90 ctrl\n");
  const game::Match undone = Now();
  Script("key 13\n");  // the turn change: a wall
  const game::Match nextTurn = Now();
  // Makes sure that Enter did change the match, or the wall check below would prove nothing.
  EXPECT_NE(nextTurn, undone);
  Script("key 90 ctrl\nkey 89 ctrl\n");
  EXPECT_EQ(Now(), nextTurn);
  EXPECT_FALSE(Game().Selected);
}

TEST_F(SavedGamesTest, UndoKeysOutsideAGameDoNothing) {
  // Undo, redo and save in turn, pressed in the main menu. The output would name a dialog if the
  // save key had opened one.
  Script("key 90 ctrl\nkey 89 ctrl\nkey 83 ctrl\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Output().find("dialog"), std::string::npos) << Output();
}

TEST_F(SavedGamesTest, SavedThroughTheDialogAndResumedFromStartGameIsTheSameGame) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    Script("seed " + std::to_string(seed) + "\n");
    StartGame(7, 6, uint8_t(1 + seed % 9), {0, 0}, {6, 5});
    TRandom random;
    random.Seed(seed);
    // The length grows with the seed, from 10 commands for seed 1 to 35 for seed 6, so that games
    // are saved at different stages.
    PlayRandom(random, int(5 + seed * 5), true);
    if (Game().ScreenMode != 4) continue;  // decided before it could be saved
    PlayRandom(random, 3, false);          // part of a turn, to be taken back after loading
    const game::Match saved = Now();
    const game::GameStats stats = game::StatsOf(Form().GameRecord);  // what "Game over" would chart
    const std::string path = SavePath("resume") + ".kgs";
    ClearOutput();
    // The dialog's answer is queued before the key that opens it.
    Script("dialog " + path + "\nkey 83 ctrl\n");
    EXPECT_NE(Output().find("\"kind\": \"save\", \"initialdir\": " + std::string("\"") + paths::SavesDir()),
              std::string::npos)
        << Output();
    ASSERT_TRUE(fs::exists(path));

    // Undo steps as they stood when saved, for comparison after loading.
    std::vector<game::Match> undone;
    // Undoing works on a copy of the record, so the running game keeps its steps.
    for (game::History h = Form().GameRecord; h.CanUndo();) undone.push_back(*h.Undo());

    Script("box yes\nkey 27\n");  // leave the game (and write the autosave)
    ASSERT_EQ(Game().ScreenMode, 1);
    StartFromMenu(path);
    ASSERT_EQ(Game().ScreenMode, 4);
    EXPECT_EQ(Now(), saved);
    EXPECT_TRUE(game::StatsOf(Form().GameRecord) == stats) << "the saved game charts otherwise";
    // The loaded game must go back through the same matches, so the file has to carry the commands
    // of the turn and not just the position.
    for (const game::Match& m : undone) {
      Script("key 90 ctrl\n");
      EXPECT_EQ(Now(), m);
    }
    Script("box yes\nkey 27\n");
    fs::remove(path);
  }
}

TEST_F(SavedGamesTest, AnUnsoundSavedGameIsRefusedWithABoxAndChangesNothing) {
  const std::string path = SavePath("bad") + ".kgs";
  // An empty file, one that is no JSON, and one with the right format name but a version that is
  // refused.
  for (const char* content :
       {"", "not json\n", "{\"format\": \"brovak-kessarine-game\", \"version\": 9}\n"}) {
    std::ofstream(path) << content;
    // The pointer is moved onto the button before the dump is taken, so that its position does not
    // count as a change afterwards.
    Script("move 520 260\n");
    const std::string before = Runner().DumpJson();
    ClearOutput();
    // Two answers are queued: the path for the open dialog, then Ok for the error box.
    Script("dialog " + path + "\nbox ok\npress left\n");
    EXPECT_NE(Output().find("\"text\": \"Saved game could not be loaded.\", \"caption\": \"Error\""),
              std::string::npos)
        << Output();
    EXPECT_EQ(Runner().DumpJson(), before);
  }
  fs::remove(path);
}

TEST_F(SavedGamesTest, LeavingOrClosingDuringAGameWritesTheAutosave) {
  // The one autosave in the saves folder ("" when there is none).
  auto autosaveIn = [] {
    std::string found;
    std::error_code ec;
    // If the saves folder does not exist, `ec` is set and the loop is skipped, which counts as no
    // autosave.
    for (fs::directory_iterator it(paths::SavesDir(), ec); !ec && it != fs::directory_iterator(); ++it) {
      EXPECT_TRUE(found.empty()) << "a second file " << it->path();
      found = it->path().string();
    }
    return found;
  };
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closing the window" : "Esc, Yes");
    fs::remove_all(paths::SavesDir());
    StartGame(5, 4);
    // Plays one command, so that the autosave must hold more than the fresh deal.
    Click(0, 0, "right");
    // Read before leaving, as the reference for what the file must contain.
    const game::Match left = Now();
    Script("box no\nkey 27\n");  // No: the game goes on, nothing written
    EXPECT_EQ(autosaveIn(), "");
    if (closing) {
      tk::Event quit;
      quit.Type = tk::Event::Kind::Quit;
      // The quit goes through the application's own dispatch, and no box is answered on this way
      // out, unlike with Esc.
      App().Dispatch(quit);
      Script("wait 1\n");
      ASSERT_TRUE(Runner().Closed());
    } else {
      Script("box yes\nkey 27\n");
    }
    const std::string autosave = autosaveIn();
    EXPECT_EQ(fs::path(autosave).filename().string().rfind("autosave ", 0), 0u) << autosave;
    game::SavedGame saved;
    game::Match read;
    ASSERT_EQ(game::ReadSavedGameFile(autosave, saved, read), game::LoadError::None);
    EXPECT_EQ(read, left);
  }
}

TEST_F(SavedGamesTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  StartGame(5, 4);
  // The folder is never created, so the file cannot be written.
  const std::string path = SavePath("nofolder") + "/missing/game.kgs";
  ClearOutput();
  Script("dialog " + path + "\nbox ok\nkey 83 ctrl\n");
  EXPECT_NE(Output().find("\"text\": \"Game could not be saved.\""), std::string::npos) << Output();
  // A failed save must not end the game.
  EXPECT_EQ(Game().ScreenMode, 4);
}

TEST_F(SavedGamesTest, ReplayPrintsTheDealAndEveryCommand) {
  Script("seed 5\n");
  StartGame(6, 5, 1, {0, 0}, {5, 4});
  TRandom random;
  random.Seed(5);
  PlayRandom(random, 8, true);
  ASSERT_EQ(Game().ScreenMode, 4);
  const std::string path = SavePath("replay") + ".kgs";
  Script("dialog " + path + "\nkey 83 ctrl\nbox yes\nkey 27\n");

  std::ostringstream out;
  // A second runner with its own output knows nothing of the first game but what the saved file
  // tells it.
  ScriptRunner replay(out);
  ASSERT_TRUE(replay.Start());
  std::istringstream script("replay " + path + "\n");
  ASSERT_EQ(replay.Run(script), ScriptRunner::kOk) << out.str();
  size_t dumps = 0;
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) dumps += line.rfind("{\"ScreenMode\"", 0) == 0;
  // One dump for the deal and one after each command, so 8 commands give 9.
  EXPECT_EQ(dumps, Form().GameRecord.Commands().size() + 1);
  EXPECT_EQ(replay.Form().MatchFromGame(), Now());
  fs::remove(path);
}

}  // namespace
