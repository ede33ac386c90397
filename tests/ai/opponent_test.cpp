// Computer opponents: they only ever play what the rules allow, on every
// shipped level and at every strength, and they play the same game for the
// same seed.
#include "ai/opponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "map/level_io.h"
#include "support/shipped_level.h"

namespace {

bool Listed(const game::Match& m, const game::Command& c) {
  const std::vector<game::Command> legal = game::LegalCommands(m);
  return std::find(legal.begin(), legal.end(), c) != legal.end();
}

// Every level, every strength on both sides in turn. Now and then a person
// plays a random legal command first, part-way into the computer's turn
// (carrying snakes, an action used), so that the computer plans from there.
TEST(OpponentTest, EveryCommandPlayedIsListedByTheRules) {
  const ai::Strength pairs[][2] = {{ai::Strength::Hard, ai::Strength::Easy},
                                   {ai::Strength::Normal, ai::Strength::Greedy},
                                   {ai::Strength::Greedy, ai::Strength::Hard},
                                   {ai::Strength::Easy, ai::Strength::Normal}};
  for (int n = 0; n <= 10; ++n) {
    const level::LevelData level = ShippedLevel(n);
    const auto& pair = pairs[n % 4];
    SCOPED_TRACE("Level" + std::to_string(n) + ": " + ai::Name(pair[0]) + " against " + ai::Name(pair[1]));
    TRandom deal, person;
    deal.Seed(uint32_t(100 + n));
    person.Seed(uint32_t(n));
    game::Match m = game::SetUp(level, deal);
    ai::Opponent players[3] = {ai::Opponent(pair[0], 0), ai::Opponent(pair[0], 1), ai::Opponent(pair[1], 2)};
    int commands = 0;
    while (!m.Over && m.Round <= ai::kRoundLimit) {
      if (person.R(10) == 0) {
        const std::vector<game::Command> legal = game::LegalCommands(m);
        const game::Command c = legal[person.R(uint32_t(legal.size()))];
        if (c.Kind != game::CommandKind::EndTurn) game::Apply(m, c, nullptr);
      }
      const game::Command c = players[m.Player].Next(m);
      ASSERT_TRUE(Listed(m, c)) << "round " << m.Round << ", player " << int(m.Player) << ", command "
                                << int(c.Kind);
      game::Apply(m, c, nullptr);
      ++commands;
    }
    EXPECT_GT(commands, 10);
  }
}

TEST(OpponentTest, TheSameSeedPlaysTheSameGame) {
  const level::LevelData level = ShippedLevel(1);
  for (ai::Strength s : {ai::Strength::Easy, ai::Strength::Hard}) {
    SCOPED_TRACE(ai::Name(s));
    game::History a, b;
    const ai::GameResult first = ai::PlayGame(level, s, ai::Strength::Normal, 5, &a);
    const ai::GameResult second = ai::PlayGame(level, s, ai::Strength::Normal, 5, &b);
    EXPECT_EQ(a.Commands(), b.Commands());
    EXPECT_EQ(first.Winner, second.Winner);
    EXPECT_EQ(first.Rounds, second.Rounds);
  }
}

// The opponent's last tile within reach: straight away, only after a
// regrouping onto the attacking tile, and for player 2. Hard's look-ahead
// must never trade a win now for a better-looking playout.
TEST(OpponentTest, HardTakesAWinThatIsThereNow) {
  const struct {
    const char* name;
    uint8_t mover;
    TCell near;  // the mover's tile next to the opponent's last tile
    int far;     // snakes on the mover's tile across the board (0: none)
  } cases[] = {
      {"attack", 1, TCell{1, 0, 6, 1, 30}, 0},
      {"regroup first", 1, TCell{1, 0, 6, 1, 2}, 30},
      {"player 2", 2, TCell{1, 0, 6, 2, 30}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint8_t them = uint8_t(3 - c.mover);
    game::Match m;
    m.Board.Resize(5, 4);
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y) m.Board[x][y] = TCell{1, 0, 6, 0, 5};
    m.Board[0][0] = c.near;
    m.Board[1][0] = TCell{1, 0, 6, them, 3};
    if (c.far) m.Board[4][3] = TCell{1, 0, 6, c.mover, uint8_t(c.far)};
    m.Player = c.mover;
    TRandom random;
    random.Seed(1);
    for (const game::Command& cmd : ai::ChooseTurn(m, ai::Strength::Hard, random)) {
      ASSERT_EQ(game::Legal(m, cmd), game::Reason::Ok);
      game::Apply(m, cmd, nullptr);
    }
    EXPECT_TRUE(m.Over);
    EXPECT_EQ(m.Winner, c.mover);
  }
}

TEST(OpponentTest, StrengthNamesReadBack) {
  for (ai::Strength s : {ai::Strength::Easy, ai::Strength::Normal, ai::Strength::Greedy, ai::Strength::Hard})
    EXPECT_EQ(ai::ParseStrength(ai::Name(s)), s);
  EXPECT_FALSE(ai::ParseStrength("Hard"));
  EXPECT_FALSE(ai::ParseStrength(""));
}

}  // namespace
