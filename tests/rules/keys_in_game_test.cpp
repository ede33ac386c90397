// Enter and Esc during a game, played through the script driver.
#include <filesystem>
#include <string>

#include "rules/rules_fixture.h"

namespace {

class KeysInGameTest : public RulesTest {
 protected:
  // Starts a game from the menu's first button on a 4 x 3 level of fresh
  // tiles, player 1 on (0, 0) and player 2 on (1, 0).
  void StartFromMenu() {
    MakeLevel(4, 3, 1);
    path_ = testing::TempDir() + "keys_in_game_" + std::to_string(getpid()) + ".gjl";
    Form().Levelspeichern(path_);
    Script("dialog " + path_ + "\nmove 512 260\npress left\n");
    ASSERT_EQ(Game().ScreenMode, 4);
    ASSERT_FALSE(Game().EditMode);
  }
  void TearDown() override {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  std::string path_;
};

TEST_F(KeysInGameTest, EveryEnterWithoutAltEndsOneTurn) {
  StartFromMenu();
  struct Press {
    const char* Modifiers;
    int Player, Round;  // after the press
  };
  // Held down, Enter repeats: each key-down is a turn. Alt+Enter switches
  // between full screen and a window instead, twice here.
  const Press presses[] = {
      {"", 2, 1}, {"shift", 1, 2}, {"ctrl", 2, 2}, {"alt", 2, 2}, {"shift ctrl alt", 2, 2}, {"shift", 1, 3},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(std::string("Enter with \"") + p.Modifiers + "\"");
    Script(std::string("key 13 ") + p.Modifiers + "\n");
    EXPECT_EQ(Game().CurrentPlayer, p.Player);
    EXPECT_EQ(Game().Round, p.Round);
    EXPECT_EQ(Game().ScreenMode, 4);
  }
  EXPECT_TRUE(App().GetBackend().Fullscreen());
  EXPECT_EQ(Output().find("\"box\""), std::string::npos) << Output();
}

TEST_F(KeysInGameTest, EnterOutsideAGameChangesNothing) {
  struct Screen {
    const char* Name;
    const char* Reach;  // script from the main menu
  };
  const Screen screens[] = {
      {"main menu", ""},
      {"editor", "move 512 360\npress left\n"},
  };
  // (On the tutorial and the credits Enter now pages on and returns: see keyboard_play_test.cpp.)
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.Name);
    Script(s.Reach);
    const std::string before = Runner().DumpJson();
    Script("key 13\nkey 13 shift ctrl alt\n");
    EXPECT_EQ(Runner().DumpJson(), before);
    if (*s.Reach) Script("key 27\n");
    ASSERT_EQ(Game().ScreenMode, 1);
  }
  // Nor on the menu after a game was left.
  StartFromMenu();
  Script("box yes\nkey 27\n");
  const std::string before = Runner().DumpJson();
  Script("key 13\n");
  EXPECT_EQ(Runner().DumpJson(), before);
}

TEST_F(KeysInGameTest, EscAsksAndNoKeepsTheGameExactlyAsItWas) {
  StartFromMenu();
  // Player 2 to move, with their start tile selected.
  Script("key 13\nmove 96 224\npress left\n");
  ASSERT_TRUE(Game().Selected);
  const std::string before = Runner().DumpJson();
  ClearOutput();
  Script("box no\nkey 27\n");
  EXPECT_EQ(Output(),
            "{\"box\": {\"text\": \"Exit current game?\", \"caption\": \"Continue?\", \"buttons\": [\"Yes\", "
            "\"No\"], \"answer\": \"no\"}}\n");
  EXPECT_EQ(Runner().DumpJson(), before);
  // The same player still has the turn and ends it.
  Script("key 13\n");
  EXPECT_EQ(Game().CurrentPlayer, 1);
  EXPECT_EQ(Game().Round, 2);
}

TEST_F(KeysInGameTest, EscWithYesAbandonsTheGame) {
  for (const char* modifiers : {"", "shift ctrl alt"}) {
    SCOPED_TRACE(std::string("Esc with \"") + modifiers + "\"");
    StartFromMenu();
    ClearOutput();
    Script(std::string("box yes\nkey 27 ") + modifiers + "\n");
    EXPECT_NE(Output().find("\"text\": \"Exit current game?\""), std::string::npos) << Output();
    EXPECT_EQ(Game().ScreenMode, 1);
    EXPECT_FALSE(Game().EditMode);
    EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
    EXPECT_FALSE(Form().UpDown1.Visible);
    EXPECT_FALSE(Form().UpDown2.Visible);
    EXPECT_TRUE(Form().FrameTimer.Enabled());
  }
}

TEST_F(KeysInGameTest, EnterThatLeavesAPlayerTilelessShowsTheResultThenTheMenu) {
  StartFromMenu();
  Cell(0, 0).Owner = 0;        // player 1 has lost the start tile
  Script("box ok\nkey 13\n");  // player 1's own turn end decides it
  EXPECT_NE(Output().find("\"text\": \"Player 2 wins!\""), std::string::npos) << Output();
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Game().Winner, 2);

  // Again, with player 2 the loser, the box held open for three portrait ticks.
  StartFromMenu();
  ClearOutput();
  Cell(1, 0).Owner = 0;
  Script("box ok hold 120\nkey 13\n");
  EXPECT_EQ(Output(),
            "{\"box\": {\"text\": \"Player 1 wins!\", \"caption\": \"Game over\", \"buttons\": [\"OK\"], "
            "\"answer\": \"ok\"}}\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_EQ(Game().Winner, 1);
  EXPECT_EQ(Game().SnakeAnim[1].Kind, 2);
  EXPECT_EQ(Game().SnakeAnim[2].Kind, 3);
  // Both swung 1, 0, 1 behind the box, then stopped with the return to the menu.
  EXPECT_EQ(Game().SnakeAnim[1].Frame, 1);
  EXPECT_EQ(Game().SnakeAnim[2].Frame, 1);
  EXPECT_FALSE(Form().SchlangenTimer1.Enabled());
}

}  // namespace
