// Replays of saved games and Hard's review of them: the replay stands on
// exactly the match the game reached at every point, forwards and back, and
// the review tells Hard's turns from Easy's and finds a skipped win.
#include "review/review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "game/saved_game.h"
#include "map/level_io.h"
#include "review/replay.h"
#include "support/shipped_level.h"

namespace {

using game::Command;

// A random game of everything the rules allow (pick-ups, put-backs, drops,
// exchanges), recorded as a saved game records it, with the match at every
// point of it.
struct RandomGame {
  game::History Record;
  std::vector<game::Match> At;  // At[i]: after the first i commands
};

RandomGame PlayRandom(const level::LevelData& level, uint32_t seed, int rounds) {
  RandomGame g;
  TRandom deal, pick;
  deal.Seed(seed);
  pick.Seed(seed + 1);
  game::Match m = game::SetUp(level, deal);
  g.Record.Reset(m);
  g.At.push_back(m);
  while (!m.Over && m.Round <= rounds) {
    const std::vector<Command> legal = game::LegalCommands(m);
    // Ending the turn a quarter of the time keeps turns short but varied.
    Command c = pick.R(4) == 0 ? legal.back() : legal[pick.R(uint32_t(legal.size()))];
    if (c.Kind == game::CommandKind::EndTurn && m.Carrying.Active()) c = Command::PutBack();
    g.Record.Play(m, c);
    g.At.push_back(m);
  }
  return g;
}

TEST(Replay, ForwardAndBackStandOnTheGamesOwnMatches) {
  for (int n = 0; n <= 10; ++n) {
    SCOPED_TRACE("Level" + std::to_string(n));
    const RandomGame g = PlayRandom(ShippedLevel(n), uint32_t(40 + n), 12);
    review::Replay replay(g.Record);
    ASSERT_EQ(replay.Size() + 1, g.At.size());
    EXPECT_TRUE(replay.Current() == g.At[0]);
    for (size_t i = 1; i < g.At.size(); ++i) {
      ASSERT_TRUE(replay.Forward());
      ASSERT_TRUE(replay.Current() == g.At[i]) << "forward to " << i;
      EXPECT_EQ(replay.RoundAt(i), g.At[i].Round);
    }
    EXPECT_FALSE(replay.Forward());
    EXPECT_TRUE(replay.Final() == g.At.back());
    // Back to every turn start, last first, then one command back from each.
    const std::vector<size_t>& starts = replay.TurnStarts();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      replay.Seek(*it);
      ASSERT_TRUE(replay.Current() == g.At[*it]) << "back to " << *it;
      EXPECT_EQ(replay.TurnStartBefore(*it), *it);
      if (*it == 0) continue;
      replay.Seek(*it - 1);
      ASSERT_TRUE(replay.Current() == g.At[*it - 1]) << "one back to " << *it - 1;
      EXPECT_EQ(g.Record.Commands()[*it - 1].Move.Kind, game::CommandKind::EndTurn);
    }
  }
}

TEST(Replay, KeepsMatchesOnLongGamesAndStepsBackExactly) {
  // Long enough for several kept matches: the way back crosses them.
  RandomGame g;
  ai::PlayGame(ShippedLevel(7), ai::Strength::Easy, ai::Strength::Easy, 3, &g.Record);
  game::Match m = g.Record.SetUp();
  g.At.push_back(m);
  for (const game::Played& p : g.Record.Commands()) {
    game::Apply(m, p.Move, nullptr);
    g.At.push_back(m);
  }
  review::Replay replay(g.Record);
  ASSERT_GE(replay.Kept(), 2u);  // the deal and at least one more
  replay.Seek(replay.Size());
  for (size_t i = replay.Size(); i-- > 0;) {
    replay.Seek(i);
    ASSERT_TRUE(replay.Current() == g.At[i]) << "back to " << i;
  }
  EXPECT_EQ(replay.RoundStart(replay.LastRound() + 1), replay.Size());
  const size_t second = replay.RoundStart(2);
  EXPECT_EQ(replay.RoundAt(second), 2);
  EXPECT_EQ(replay.RoundAt(second - 1), 1);
}

// Player 1 can take player 2's last tile, which wins the game at the turn's end.
game::Match LastTileWithinReach() {
  game::Match m;
  m.Board.Resize(4, 3);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) m.Board[x][y] = TCell{1, 0, 6, 0, 5};
  m.Board[0][0] = TCell{1, 0, 6, 1, 30};
  m.Board[1][0] = TCell{1, 0, 6, 2, 3};
  return m;
}

TEST(Review, SkippingTheWinningAttackIsABlunder) {
  const game::Match start = LastTileWithinReach();
  const Command win = Command::Attack({0, 0}, {1, 0});
  const struct {
    std::vector<Command> played;
    review::Grade grade;
  } cases[] = {
      {{Command::EndTurn()}, review::Grade::Blunder},
      {{Command::Attack({0, 0}, {0, 1}), Command::EndTurn()}, review::Grade::Blunder},
      {{win, Command::EndTurn()}, review::Grade::Best},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(review::Name(c.grade)) + " after " + std::to_string(c.played.size()) +
                 " commands");
    game::History h;
    h.Reset(start);
    game::Match m = start;
    for (const Command& cmd : c.played) {
      ASSERT_EQ(game::Legal(m, cmd), game::Reason::Ok);
      h.Record(m, cmd);
      game::Apply(m, cmd, nullptr);
    }
    const std::vector<review::TurnReview> turns = review::ReviewGame(h);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].Graded, c.grade) << "loss " << turns[0].Loss;
    ASSERT_FALSE(turns[0].Best.empty());
    EXPECT_EQ(turns[0].Best.front(), win);
    EXPECT_EQ(turns[0].Played, c.played);
  }
}

TEST(Review, EasysTurnsLoseMoreThanHardsAndHardsAreItsBest) {
  double loss[3] = {0, 0, 0};
  int turns[3] = {0, 0, 0}, close[3] = {0, 0, 0};
  // Hard on either side, two levels.
  const struct {
    int level;
    ai::Strength p1, p2;
  } games[] = {{0, ai::Strength::Hard, ai::Strength::Easy}, {2, ai::Strength::Easy, ai::Strength::Hard}};
  for (const auto& g : games) {
    game::History record;
    ai::PlayGame(ShippedLevel(g.level), g.p1, g.p2, 11, &record);
    for (const review::TurnReview& t : review::ReviewGame(record)) {
      const int side = (t.Player == 1 ? g.p1 : g.p2) == ai::Strength::Hard ? 1 : 2;
      loss[side] += t.Loss;
      ++turns[side];
      close[side] += t.Graded <= review::Grade::Good || t.Loss < review::kThresholds.Inaccuracy;
    }
  }
  ASSERT_GT(turns[1], 10);
  ASSERT_GT(turns[2], 10);
  EXPECT_GT(loss[2] / turns[2], 4 * loss[1] / turns[1] + 1);
  EXPECT_GE(close[1] * 100, 95 * turns[1]);
}

TEST(Review, ToolLinesCarryTheTurnInTheSavedGamesEncoding) {
  game::History h;
  h.Reset(LastTileWithinReach());
  h.Record(LastTileWithinReach(), Command::EndTurn());
  const std::vector<review::TurnReview> turns = review::ReviewGame(h);
  ASSERT_EQ(turns.size(), 1u);
  const std::string line = review::TurnJson(turns[0]);
  EXPECT_NE(line.find("\"round\": 1, \"player\": 1, \"played\": [{\"player\":1,\"command\":\"end turn\"}]"),
            std::string::npos)
      << line;
  EXPECT_NE(
      line.find("\"grade\": \"blunder\", \"best\": [{\"player\":1,\"command\":\"attack\",\"from\":[0,0],"
                "\"to\":[1,0]}, {\"player\":1,\"command\":\"end turn\"}]}"),
      std::string::npos)
      << line;
  const std::string summary = review::SummaryJson(turns, 0);
  EXPECT_NE(summary.find("\"player1\": {\"turns\": 1, \"inaccuracies\": 0, \"mistakes\": 0, \"blunders\": 1"),
            std::string::npos)
      << summary;
}

}  // namespace
