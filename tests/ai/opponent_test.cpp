// Computer opponents: they only ever play what the rules allow, on every
// shipped level and at every strength, and they play the same game for the
// same seed.
#include "ai/opponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "game/saved_game.h"
#include "map/level_io.h"
#include "support/shipped_level.h"

namespace {

// Looks the command up in the full list of legal commands for this position, by equality. It has
// to be called before the command is applied, because the list belongs to the position the command
// was chosen in.
bool Listed(const game::Match& m, const game::Command& c) {
  const std::vector<game::Command> legal = game::LegalCommands(m);
  return std::find(legal.begin(), legal.end(), c) != legal.end();
}

// Every level, every strength on both sides in turn. Now and then a person
// plays a random legal command first, part-way into the computer's turn
// (carrying snakes, an action used), so that the computer plans from there.
TEST(OpponentTest, EveryCommandPlayedIsListedByTheRules) {
  // Each strength appears once on either side of the table, so a run through the levels has each
  // of them playing both as player 1 and as player 2. The level number modulo 4 picks the row:
  // levels 0, 4 and 8 play Hard against Easy, levels 2, 6 and 10 play Greedy against Hard.
  const ai::Strength pairs[][2] = {{ai::Strength::Hard, ai::Strength::Easy},
                                   {ai::Strength::Normal, ai::Strength::Greedy},
                                   {ai::Strength::Greedy, ai::Strength::Hard},
                                   {ai::Strength::Easy, ai::Strength::Normal}};
  for (int n = 0; n <= 10; ++n) {
    const level::LevelData level = ShippedLevel(n);
    const auto& pair = pairs[n % 4];
    SCOPED_TRACE("Level" + std::to_string(n) + ": " + ai::Name(pair[0]) + " against " + ai::Name(pair[1]));
    // The deal and the person's interference draw from separate generators with fixed seeds, so a
    // failing level can be played again exactly. Level 7 uses seed 107 for the deal and 7 for the
    // person. Sharing one generator would tie the person's choices to the number of draws the
    // set-up makes.
    TRandom deal, person;
    deal.Seed(uint32_t(100 + n));
    person.Seed(uint32_t(n));
    game::Match m = game::SetUp(level, deal);
    // Indexed by the number of the player to move, which is 1 or 2. Entry 0 only fills the gap, so
    // that players[m.Player] needs no subtraction. The opponents live as long as the game and are
    // asked again for each command.
    ai::Opponent players[3] = {ai::Opponent(pair[0], 0), ai::Opponent(pair[0], 1), ai::Opponent(pair[1], 2)};
    int commands = 0;
    // The round limit ends a game that neither side manages to win; such a game still counts here,
    // since the test is about legal commands and not about results.
    while (!m.Over && m.Round <= ai::kRoundLimit) {
      // The person's command goes straight into the match without telling the opponent. Its next
      // answer must therefore fit the position as it stands now, and not one it may have expected
      // after its own last command.
      if (person.R(10) == 0) {
        const std::vector<game::Command> legal = game::LegalCommands(m);
        const game::Command c = legal[person.R(uint32_t(legal.size()))];
        // A drawn end of turn is dropped, not applied. The turn then stays with the same player,
        // and the computer has to carry on from the half-played position, which is the case this
        // interference is there to produce.
        if (c.Kind != game::CommandKind::EndTurn) game::Apply(m, c, nullptr);
      }
      // One command is asked for, checked and applied on each pass. The check comes before Apply,
      // and a failed ASSERT leaves the test at once, so an unlisted command never reaches the
      // match, where it could spoil the position and hide the first mistake behind later ones. The
      // message gives the round, player and kind of command.
      const game::Command c = players[m.Player].Next(m);
      ASSERT_TRUE(Listed(m, c)) << "round " << m.Round << ", player " << int(m.Player) << ", command "
                                << int(c.Kind);
      game::Apply(m, c, nullptr);
      ++commands;
    }
    // Guards against an empty success: a game that was over at the start, or after a few commands,
    // would pass the loop without having tested much. Only the computer's commands are counted,
    // not the person's.
    EXPECT_GT(commands, 10);
  }
}

// Plays the same pairing twice from seed 5 and compares the two records. The whole lists of
// commands are compared as well as the results, because two different games could still end with
// the same winner in the same round. Easy and Hard each take a turn against Normal, so three of
// the strengths are covered.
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
  // In the first and third cases 30 snakes stand beside the opponent's 3, so an attack is enough.
  // In the second only 2 stand there and the other 30 are in the far corner, so the plan has to
  // bring them over before it attacks. The third repeats the first with the sides changed, which
  // would catch a search that judges positions only from player 1's view.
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
    // The other player's number: 3 - 1 = 2 and 3 - 2 = 1.
    const uint8_t them = uint8_t(3 - c.mover);
    game::Match m;
    m.Board.Resize(5, 4);
    // Fills the 5 by 4 board with neutral tiles of 5 snakes each, owner 0. The tiles placed
    // afterwards overwrite some of these, so this has to come first. The neutral tiles also give
    // the search other targets, so that the win is a choice and not the only attack on offer.
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y) m.Board[x][y] = TCell{1, 0, 6, 0, 5};
    m.Board[0][0] = c.near;
    // The opponent owns just this one tile, next to the mover's corner, so losing it ends the
    // match. The 3 snakes on it are more than the 2 in the regrouping case and far fewer than the
    // 30 in the others.
    m.Board[1][0] = TCell{1, 0, 6, them, 3};
    // With far at 0 the corner keeps its neutral tile, and the mover has only the tile beside the
    // opponent.
    if (c.far) m.Board[4][3] = TCell{1, 0, 6, c.mover, uint8_t(c.far)};
    m.Player = c.mover;
    TRandom random;
    random.Seed(1);
    // The whole turn is chosen once, from the starting position, and then played out command by
    // command. Each command is checked against the position left by those before it, because an
    // attack may be legal only after the regrouping that precedes it. The fixed seed keeps the
    // search's random choices the same in every run.
    for (const game::Command& cmd : ai::ChooseTurn(m, ai::Strength::Hard, random)) {
      ASSERT_EQ(game::Legal(m, cmd), game::Reason::Ok);
      game::Apply(m, cmd, nullptr);
    }
    // Both checks are needed: the match must have ended within this one turn, and it must have
    // ended in favour of the player who moved.
    EXPECT_TRUE(m.Over);
    EXPECT_EQ(m.Winner, c.mover);
  }
}

// A game of Hard (player 2) against Normal on Level1, up to Hard's turn in
// round 39, where its playouts alone left 27 snakes on a tile that vanishes
// at the round end although its regrouping was unused and a carry kept them.
constexpr const char* kStackLeftToVanish =
    R"kgs({"format":"brovak-kessarine-game","version":1,"level":{"name":"Level1.gjl","bytes":"DwALAAEABQAOAAYAAAMAAQABAAMAAwAAAwEBAQEBAwMDAwAAAwEEBAEBAQEBAQMCAQEBBAEEAQEBAQEFAgIBAQQHBAEBAQICAAICAAAFBwQBAQEAAAMAAAAHAAAEAAMAAAYAAAAFAAAAAAYAAAYAAAAABQAAAAYAAAMABAAABwAAAAMAAAEBAQQHBQAAAgIAAgIBAQEEBwQBAQICBQEBAQEBBAEEAQEBAgMBAQEBAQEEBAEDAAADAwMDAQEBAQEDAAADAAMAAQABAAMA"},"seed":61007,"draws":0,"board":[[[0,0,0,0,0],[3,2,6,0,12],[0,0,0,0,0],[1,0,6,0,1],[0,0,0,0,0],[1,0,6,0,2],[0,0,0,0,0],[3,0,6,0,3],[0,0,0,0,0],[3,2,6,0,9],[0,0,0,0,0],[0,0,0,0,0]],[[3,1,6,0,5],[1,0,6,0,5],[1,2,6,0,5],[1,0,6,0,2],[1,1,6,0,6],[1,1,6,1,10],[3,1,6,0,8],[3,2,6,0,3],[3,2,6,0,7],[3,0,6,0,3],[0,0,0,0,0],[0,0,0,0,0]],[[3,0,6,0,2],[1,0,6,0,18],[4,0,4,0,2],[4,2,4,0,8],[1,0,6,0,1],[1,2,6,0,1],[1,2,6,0,3],[1,1,6,0,5],[1,1,6,0,4],[1,0,6,0,8],[3,0,6,0,2],[2,2,3,0,12]],[[1,1,6,0,7],[1,1,6,0,4],[1,1,6,0,3],[4,1,4,0,5],[1,0,6,0,4],[4,0,4,0,2],[1,2,6,0,6],[1,2,6,0,8],[1,0,6,0,2],[1,0,6,0,3],[1,1,6,0,3],[5,2,2,0,8]],[[2,1,3,0,3],[2,1,3,0,4],[1,2,6,0,29],[1,1,6,0,8],[4,1,4,0,5],[7,0,2,0,3],[4,0,4,0,3],[1,1,6,0,6],[1,1,6,0,9],[1,1,6,0,2],[2,0,3,0,4],[2,1,3,0,10]],[[0,0,0,0,0],[2,1,3,0,2],[2,2,3,0,3],[0,0,0,0,0],[0,0,0,0,0],[5,1,2,0,3],[7,0,2,0,4],[4,1,4,0,10],[1,1,6,0,3],[1,0,6,0,8],[1,2,6,0,8],[0,0,0,0,0]],[[0,0,0,0,0],[3,2,6,0,6],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[7,2,2,0,3],[0,0,0,0,0],[0,0,0,0,0],[4,2,4,0,15],[0,0,0,0,0],[3,2,6,0,18],[0,0,0,0,0]],[[0,0,0,0,0],[6,1,3,0,19],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[5,1,2,0,9],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[6,2,3,0,5],[0,0,0,0,0]],[[0,0,0,0,0],[6,0,3,0,1],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[5,2,2,0,7],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[6,0,3,0,7],[0,0,0,0,0]],[[0,0,0,0,0],[3,2,6,0,1],[0,0,0,0,0],[4,1,4,0,1],[0,0,0,0,0],[0,0,0,0,0],[7,1,2,0,16],[0,0,0,0,0],[0,0,0,0,0],[0,0,0,0,0],[3,0,6,0,8],[0,0,0,0,0]],[[0,0,0,0,0],[1,2,6,0,10],[1,2,6,0,4],[1,0,6,0,7],[4,0,4,0,4],[7,0,2,0,7],[5,0,2,0,3],[0,0,0,0,0],[0,0,0,0,0],[2,0,3,0,2],[2,0,3,0,20],[0,0,0,0,0]],[[2,0,3,0,9],[2,1,3,0,3],[1,0,6,0,8],[1,2,6,0,5],[1,2,6,0,8],[4,0,4,0,6],[7,1,2,0,5],[4,0,4,0,9],[1,0,6,0,4],[1,1,6,0,4],[2,0,3,0,14],[2,2,3,0,3]],[[5,2,2,0,4],[1,1,6,0,4],[1,1,6,0,7],[1,0,6,0,9],[1,1,6,0,27],[1,0,6,0,9],[4,2,4,0,8],[1,1,6,0,5],[4,2,4,0,8],[1,1,6,0,1],[1,2,6,0,5],[1,0,6,0,6]],[[2,2,3,0,4],[3,1,6,0,8],[1,1,6,0,7],[1,0,6,0,7],[1,0,6,0,4],[1,2,6,0,5],[1,2,6,0,7],[1,1,6,0,6],[4,2,4,0,1],[4,0,4,0,2],[1,2,6,0,2],[3,0,6,0,4]],[[0,0,0,0,0],[0,0,0,0,0],[3,1,6,0,6],[3,0,6,0,13],[3,1,6,0,8],[3,2,6,0,9],[1,2,6,2,10],[1,2,6,0,5],[1,2,6,0,6],[1,0,6,0,14],[1,1,6,0,8],[3,2,6,0,17]],[[0,0,0,0,0],[0,0,0,0,0],[3,1,6,0,9],[0,0,0,0,0],[3,0,6,0,7],[0,0,0,0,0],[1,1,6,0,8],[0,0,0,0,0],[1,0,6,0,2],[0,0,0,0,0],[3,2,6,0,8],[0,0,0,0,0]]]}
{"player":1,"command":"attack","from":[1,5],"to":[2,6]}
{"player":1,"command":"end turn"}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[1,5],"b":[2,6]}
{"player":1,"command":"attack","from":[1,5],"to":[2,4]}
{"player":1,"command":"end turn"}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[2,6],"to":[2,7]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[14,6],"to":[13,5]}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[1,5],"b":[2,7]}
{"player":1,"command":"attack","from":[2,7],"to":[3,8]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[13,5],"to":[13,4]}
{"player":2,"command":"exchange","a":[13,4],"b":[14,6]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[2,4],"to":[1,3]}
{"player":1,"command":"exchange","a":[1,3],"b":[2,6]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[13,4],"to":[12,3]}
{"player":2,"command":"pick up","cell":[14,6]}
{"player":2,"command":"drop","cell":[12,3]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[1,5]}
{"player":1,"command":"drop","cell":[1,3]}
{"player":1,"command":"attack","from":[3,8],"to":[3,9]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[12,3],"to":[12,2]}
{"player":2,"command":"exchange","a":[12,2],"b":[13,4]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,9],"to":[4,9]}
{"player":1,"command":"exchange","a":[2,4],"b":[4,9]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[13,5]}
{"player":2,"command":"drop","cell":[12,2]}
{"player":2,"command":"attack","from":[12,2],"to":[11,2]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[1,3],"to":[2,3]}
{"player":1,"command":"pick up","cell":[2,7]}
{"player":1,"command":"drop","cell":[2,3]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[13,4],"b":[13,5]}
{"player":2,"command":"attack","from":[13,5],"to":[13,6]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,8],"to":[2,8]}
{"player":1,"command":"pick up","cell":[1,3]}
{"player":1,"command":"drop","cell":[2,8]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[12,3],"b":[13,6]}
{"player":2,"command":"attack","from":[13,6],"to":[12,7]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[1,3],"to":[0,3]}
{"player":1,"command":"exchange","a":[0,3],"b":[2,3]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[12,7],"to":[13,8]}
{"player":2,"command":"exchange","a":[12,2],"b":[13,8]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[2,3],"to":[3,2]}
{"player":1,"command":"exchange","a":[3,2],"b":[4,9]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[11,2],"b":[12,7]}
{"player":2,"command":"attack","from":[11,2],"to":[10,2]}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[3,2],"b":[4,9]}
{"player":1,"command":"attack","from":[4,9],"to":[5,8]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[11,2],"to":[11,3]}
{"player":2,"command":"pick up","cell":[13,8]}
{"player":2,"command":"drop","cell":[11,3]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[2,8]}
{"player":1,"command":"drop","cell":[5,8]}
{"player":1,"command":"attack","from":[5,8],"to":[4,7]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[13,8],"to":[12,9]}
{"player":2,"command":"exchange","a":[12,9],"b":[13,6]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[2,8],"to":[1,7]}
{"player":1,"command":"pick up","cell":[0,3]}
{"player":1,"command":"drop","cell":[1,7]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[12,7]}
{"player":2,"command":"drop","cell":[12,9]}
{"player":2,"command":"attack","from":[10,2],"to":[9,3]}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[1,7],"b":[5,8]}
{"player":1,"command":"attack","from":[5,8],"to":[5,9]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[11,3]}
{"player":2,"command":"drop","cell":[10,2]}
{"player":2,"command":"attack","from":[10,2],"to":[10,1]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,2],"to":[3,1]}
{"player":1,"command":"exchange","a":[3,1],"b":[5,8]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[12,9],"to":[12,10]}
{"player":2,"command":"pick up","cell":[10,2]}
{"player":2,"command":"drop","cell":[12,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[5,8]}
{"player":1,"command":"drop","cell":[1,7]}
{"player":1,"command":"attack","from":[4,7],"to":[4,6]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[12,10],"to":[13,10]}
{"player":2,"command":"exchange","a":[12,9],"b":[13,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[4,7],"to":[3,7]}
{"player":1,"command":"exchange","a":[1,7],"b":[3,7]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[10,1]}
{"player":2,"command":"drop","cell":[12,10]}
{"player":2,"command":"attack","from":[12,9],"to":[13,9]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,1],"to":[2,1]}
{"player":1,"command":"exchange","a":[2,1],"b":[5,9]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[12,10],"b":[13,10]}
{"player":2,"command":"attack","from":[12,10],"to":[11,9]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,7],"to":[3,6]}
{"player":1,"command":"pick up","cell":[3,1]}
{"player":1,"command":"drop","cell":[3,6]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[10,1],"to":[9,1]}
{"player":2,"command":"exchange","a":[9,1],"b":[13,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[3,1]}
{"player":1,"command":"drop","cell":[3,6]}
{"player":1,"command":"attack","from":[3,6],"to":[2,5]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[12,10],"b":[13,9]}
{"player":2,"command":"attack","from":[13,9],"to":[14,8]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[2,5],"to":[3,4]}
{"player":1,"command":"exchange","a":[3,4],"b":[3,7]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[9,1],"b":[14,8]}
{"player":2,"command":"attack","from":[14,8],"to":[14,7]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,4],"to":[3,3]}
{"player":1,"command":"exchange","a":[2,1],"b":[3,3]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[9,1]}
{"player":2,"command":"drop","cell":[14,8]}
{"player":2,"command":"attack","from":[11,9],"to":[12,8]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,3],"to":[4,3]}
{"player":1,"command":"exchange","a":[3,6],"b":[4,3]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[14,8]}
{"player":2,"command":"drop","cell":[14,7]}
{"player":2,"command":"attack","from":[12,8],"to":[11,8]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[4,3],"to":[5,2]}
{"player":1,"command":"exchange","a":[3,3],"b":[5,2]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[9,1],"b":[11,8]}
{"player":2,"command":"attack","from":[9,1],"to":[8,1]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[5,2],"to":[5,1]}
{"player":1,"command":"pick up","cell":[3,4]}
{"player":1,"command":"drop","cell":[5,1]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[14,7]}
{"player":2,"command":"drop","cell":[11,8]}
{"player":2,"command":"attack","from":[14,8],"to":[15,8]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[5,1],"to":[4,1]}
{"player":1,"command":"exchange","a":[4,1],"b":[5,2]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[11,8],"b":[15,8]}
{"player":2,"command":"attack","from":[15,8],"to":[14,9]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[4,1],"to":[4,0]}
{"player":1,"command":"pick up","cell":[5,1]}
{"player":1,"command":"drop","cell":[4,0]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[11,8],"to":[10,9]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[4,0],"to":[3,0]}
{"player":1,"command":"exchange","a":[3,0],"b":[4,3]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[14,9],"b":[15,8]}
{"player":2,"command":"attack","from":[10,9],"to":[11,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[3,0],"to":[2,0]}
{"player":1,"command":"exchange","a":[2,0],"b":[4,0]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[14,9],"to":[15,10]}
{"player":2,"command":"exchange","a":[15,8],"b":[15,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[2,0],"b":[3,0]}
{"player":1,"command":"attack","from":[2,0],"to":[1,1]}
{"player":1,"command":"end turn"}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[1,1],"b":[3,0]}
{"player":1,"command":"attack","from":[1,1],"to":[1,2]}
{"player":1,"command":"end turn"}
{"player":2,"command":"exchange","a":[14,9],"b":[15,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[1,2],"to":[2,2]}
{"player":1,"command":"exchange","a":[2,2],"b":[3,0]}
{"player":1,"command":"end turn"}
{"player":2,"command":"end turn"}
{"player":1,"command":"exchange","a":[2,0],"b":[2,2]}
{"player":1,"command":"attack","from":[2,0],"to":[1,0]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[15,10],"to":[14,11]}
{"player":2,"command":"end turn"}
{"player":1,"command":"attack","from":[1,1],"to":[0,1]}
{"player":1,"command":"exchange","a":[0,1],"b":[2,2]}
{"player":1,"command":"end turn"}
{"player":2,"command":"pick up","cell":[15,10]}
{"player":2,"command":"drop","cell":[14,11]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[1,1]}
{"player":1,"command":"drop","cell":[1,0]}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[14,11],"to":[14,10]}
{"player":2,"command":"end turn"}
{"player":1,"command":"pick up","cell":[1,2]}
{"player":1,"command":"drop","cell":[0,1]}
{"player":1,"command":"end turn"}
{"player":2,"command":"end turn"}
{"player":1,"command":"end turn"}
{"player":2,"command":"attack","from":[14,11],"to":[13,11]}
{"player":2,"command":"end turn"}
{"player":1,"command":"end turn"}
)kgs";

// Reads the saved game, lets Hard choose the turn, plays that turn up to its end and counts the
// large stacks still standing on land about to vanish. The count must start above zero and finish
// at zero.
TEST(OpponentTest, HardKeepsABigStackOffLandThatVanishes) {
  game::SavedGame saved;
  game::Match m;
  ASSERT_EQ(game::ReadSavedGame(kStackLeftToVanish, saved, m), game::LoadError::None);
  // Makes sure that the record has left player 2 to move. The count below looks at the tiles of
  // the player whose turn it is, so with player 1 to move it would be about the wrong stacks.
  ASSERT_EQ(m.Player, 2);
  // Counts the tiles of the player to move that have at most 1 life left and carry 10 snakes or
  // more. A stack of 27 on such a tile counts as one, while a stack of 9 does not count, so the
  // plan stays free to give up small groups.
  auto bigStacksVanishing = [](const game::Match& g) {
    int n = 0;
    for (int x = 0; x < g.Columns(); ++x)
      for (int y = 0; y < g.Rows(); ++y) {
        // The board is indexed by column and then row. Cells with terrain 0 hold no land and are
        // passed over. The whole condition is true or false and so adds 1 or 0 to the count.
        const TCell& c = g.Board[x][y];
        n += c.Terrain != 0 && c.Owner == g.Player && c.Life <= 1 && c.Units >= 10;
      }
    return n;
  };
  // Without a large stack in danger at the start, the final check for zero would pass whatever
  // Hard did.
  ASSERT_GT(bigStacksVanishing(m), 0);
  TRandom random;
  random.Seed(1);
  const ai::Plan plan = ai::ChooseTurn(m, ai::Strength::Hard, random);
  for (const game::Command& c : plan) {
    // Stops before the end of turn is applied. Applying it would pass the move to the other
    // player, and the count, which goes by g.Player, would then look at the opponent's tiles
    // instead of Hard's. The position needed is the last one in which Hard could still act.
    if (c.Kind == game::CommandKind::EndTurn) break;
    ASSERT_EQ(game::Legal(m, c), game::Reason::Ok);
    game::Apply(m, c, nullptr);
  }
  // It does not matter how the snakes were saved: an exchange, a carry or any other legal command
  // that leaves fewer than 10 on each vanishing tile will do.
  EXPECT_EQ(bigStacksVanishing(m), 0);
}

// A search told to stop (its plan abandoned: the game left, the window closed) still gives a legal
// whole turn; a flag that is never set changes nothing of Hard's choice.
TEST(OpponentTest, HardStoppedStillPlaysALegalTurnAndAnUnsetStopChangesNothing) {
  game::SavedGame saved;
  game::Match m;
  ASSERT_EQ(game::ReadSavedGame(kStackLeftToVanish, saved, m), game::LoadError::None);
  // Starts a new generator from seed 1 on every call and leaves the choice of flag to the caller.
  // All the plans below thus begin with the same position and the same random state, and a
  // difference between them can come only from the flag. A generator shared between calls would
  // already have moved on by the second one.
  auto plan = [&m](const std::atomic<bool>* stop) {
    TRandom random;
    random.Seed(1);
    return ai::ChooseTurn(m, ai::Strength::Hard, random, stop);
  };
  // The second flag is already true before the search begins, which is the earliest stop possible:
  // the search has had no time to find anything, and a full turn must still come back. Fixed flags
  // also keep the test free of timing, as no second thread has to raise one at the right moment.
  const std::atomic<bool> unset{false}, set{true};
  // A null pointer means a search without a flag. Handing over a flag that stays false has to give
  // the very same plan, command for command.
  EXPECT_EQ(plan(&unset), plan(nullptr));
  const ai::Plan stopped = plan(&set);
  // Has to be an ASSERT, since back() on an empty plan would be undefined behaviour.
  ASSERT_FALSE(stopped.empty());
  EXPECT_EQ(stopped.back().Kind, game::CommandKind::EndTurn);
  // The turn is played on a copy, so that m still holds the player who moved for the comparison at
  // the end. Unlike the test before, this one applies the end of turn too, because it is about the
  // turn being whole.
  game::Match after = m;
  for (const game::Command& c : stopped) {
    ASSERT_EQ(game::Legal(after, c), game::Reason::Ok);
    game::Apply(after, c, nullptr);
  }
  // The move has passed to the other player, so the stopped plan really finished its turn.
  EXPECT_NE(after.Player, m.Player);
}

// Turns each of the four strengths into its name and back again, so that a name written out can be
// read in later. A strength added to the enumeration has to be added to this list by hand.
TEST(OpponentTest, StrengthNamesReadBack) {
  for (ai::Strength s : {ai::Strength::Easy, ai::Strength::Normal, ai::Strength::Greedy, ai::Strength::Hard})
    EXPECT_EQ(ai::ParseStrength(ai::Name(s)), s);
  // Names are matched with their case: Hard's own name reads back in the loop above, yet this
  // capitalised spelling is refused.
  EXPECT_FALSE(ai::ParseStrength("Hard"));
  EXPECT_FALSE(ai::ParseStrength(""));
}

}  // namespace
