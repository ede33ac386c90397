// A computer's turn in the window: it plays itself on the virtual clock,
// hands over, ignores clicks on the map, and waits while Esc's question is open.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/game_fixture.h"

namespace {

class ComputerTurnTest : public GameTest {
 protected:
  // A 6 x 4 level of fresh tiles, player 1 on (0, 0), player 2 on (5, 3).
  void StartGame(std::optional<ai::Strength> p1, std::optional<ai::Strength> p2, int seed = 3) {
    Form().ComputerKinds[1] = p1;
    Form().ComputerKinds[2] = p2;
    MakeLevel(6, 4, 1, {0, 0}, {5, 3});
    path_ = testing::TempDir() + "computer_turn_" + std::to_string(getpid()) + ".gjl";
    Form().Levelspeichern(path_);
    Script("seed " + std::to_string(seed) + "\ndialog " + path_ + "\nmove 512 260\npress left\n");
    ASSERT_EQ(Game().ScreenMode, 4);
  }
  void TearDown() override {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  size_t Played() { return Form().GameRecord.Commands().size(); }
  std::string path_;
};

TEST_F(ComputerTurnTest, TheComputersTurnEndsByItselfAndHandsOver) {
  StartGame(std::nullopt, ai::Strength::Hard);
  Script("key 13\n");  // the person ends turn 1
  ASSERT_EQ(Game().CurrentPlayer, 2);
  EXPECT_TRUE(Form().SeatTimer.Enabled());
  Script("wait 5000\n");
  EXPECT_EQ(Game().CurrentPlayer, 1);
  EXPECT_EQ(Game().Round, 2);
  EXPECT_FALSE(Form().SeatTimer.Enabled());  // the person's turn: nothing plays by itself
  EXPECT_EQ(Form().GameRecord.Commands().back().Player, 2);
}

TEST_F(ComputerTurnTest, ClicksAndKeysDuringTheComputersTurnChangeNothing) {
  // The same game twice, once with a person clicking, pressing Enter and
  // taking back while the computer plays: both end alike.
  std::string quiet, busy;
  for (std::string* result : {&quiet, &busy}) {
    StartGame(std::nullopt, ai::Strength::Normal);
    Script("key 13\n");
    for (int step = 0; step < 20 && Game().CurrentPlayer == 2; ++step) {
      if (result == &busy)
        Script("move 352 216\npress left\nmove 64 216\npress right\nkey 13\nkey 90 ctrl\n");
      Script("wait 200\n");
    }
    ASSERT_EQ(Game().CurrentPlayer, 1) << (result == &busy ? "busy" : "quiet") << Output();
    *result = Runner().ShowJson({"Map", "Round", "CurrentPlayer"});
    TearDown();
    SetUp();
  }
  EXPECT_EQ(quiet, busy);
}

TEST_F(ComputerTurnTest, EscDuringTheComputersTurnAsksAndTheTurnGoesOnAfterNo) {
  StartGame(std::nullopt, ai::Strength::Hard);
  Script("key 13\nwait 400\n");
  const size_t before = Played();
  Script("box no hold 2000\nkey 27\n");  // the question stays open for five ticks
  EXPECT_NE(Output().find("Exit current game?"), std::string::npos);
  EXPECT_EQ(Played(), before) << "the computer played behind the question";
  Script("wait 5000\n");
  EXPECT_EQ(Game().CurrentPlayer, 1);
  EXPECT_EQ(Game().Round, 2);

  Script("key 13\nwait 400\nbox yes\nkey 27\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_FALSE(Form().SeatTimer.Enabled());
}

TEST_F(ComputerTurnTest, TwoComputersPlayAGameToItsEnd) {
  StartGame(ai::Strength::Hard, ai::Strength::Easy);
  Script("box ok\n");
  for (int i = 0; i < 500 && Game().ScreenMode == 4; ++i) Script("wait 4000\n");
  EXPECT_EQ(Game().ScreenMode, 1);
  EXPECT_NE(Output().find("\"caption\": \"Game over\""), std::string::npos) << Output();
}

// The person's turn is not told to the computer; the computer's turn and the
// round end it closes are told to the person, until their first click.
TEST_F(ComputerTurnTest, TheComputersTurnIsToldToThePersonWhoComesNext) {
  // Normal: it attacks on this first turn, where Hard's playouts may well wait.
  StartGame(std::nullopt, ai::Strength::Normal);
  Script("move 32 216\npress right\nkey 13\n");  // picks up snakes and ends the turn carrying them
  ASSERT_EQ(Game().CurrentPlayer, 2);
  ASSERT_EQ(Form().Overlays.Report.Actions.size(), 2u);  // the pick-up and the put-back
  EXPECT_FALSE(Form().Overlays.ReportOpen);
  const size_t first = Form().GameRecord.Commands().size();
  Script("wait 5000\n");
  ASSERT_EQ(Game().CurrentPlayer, 1);
  ASSERT_TRUE(Form().Overlays.ReportOpen);
  const game::TurnReport& report = Form().Overlays.Report;
  EXPECT_EQ(report.Player, 2);
  ASSERT_TRUE(report.RoundEnd);
  EXPECT_EQ(report.RoundEnd->Round, 2);  // the round that begins
  // Every attack, exchange and carry it played, and nothing else.
  size_t acts = 0;
  for (size_t i = first; i < Form().GameRecord.Commands().size(); ++i)
    acts += Form().GameRecord.Commands()[i].Move.Kind != game::CommandKind::EndTurn;
  EXPECT_GT(acts, 0u);
  EXPECT_EQ(report.Actions.size(), acts);
  const std::vector<std::string> lines = Form().TurnReportLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), "Player 2's turn:");
  EXPECT_EQ(lines.back().rfind("End of round 1: ", 0), 0u) << lines.back();
  Script("move 900 700\npress left\n");
  EXPECT_FALSE(Form().Overlays.ReportOpen);
}

TEST_F(ComputerTurnTest, AdviceMarksHardsTurnWithoutPlayingItUntilTheNextKey) {
  StartGame(std::nullopt, std::nullopt, 1);  // a deal where Hard's first turn is an attack
  const std::string before = Runner().ShowJson({"Map", "MoveAvailable", "SwapAvailable"});
  Script("key 72\n");
  ASSERT_FALSE(Form().Advice.empty());
  EXPECT_EQ(Form().Advice.front().Cell, (TCellPos{0, 0}));  // its only tile
  EXPECT_EQ(Runner().ShowJson({"Map", "MoveAvailable", "SwapAvailable"}), before);
  Script("key 65\n");
  EXPECT_TRUE(Form().Advice.empty());
}

}  // namespace

// With nothing set on the form, the options screen's choice (the settings file) decides who plays.
TEST_F(ComputerTurnTest, TheSettingsChoiceOfPlayersDecidesWhoIsTheComputer) {
  Form().Settings.Players = {PlayerKind::Human, PlayerKind::Easy};
  StartGame(std::nullopt, std::nullopt);
  EXPECT_FALSE(Form().SeatToMove());
  Script("key 13\n");
  ASSERT_EQ(Game().CurrentPlayer, 2);
  EXPECT_TRUE(Form().SeatToMove());
  Script("wait 5000\n");
  EXPECT_EQ(Game().CurrentPlayer, 1);
  Form().Settings.Players = {PlayerKind::Human, PlayerKind::Human};
}
