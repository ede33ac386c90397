// The rules core without any window: what may be played, what it does, and
// that the list of legal commands is exactly the set Legal allows.
#include "game/rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace {

using game::Command;
using game::EventKind;
using game::Match;
using game::Reason;

// A 4 x 3 board of Terrain 1 tiles (life 6, 5 snakes of element 0), a hole at
// (3, 2); player 1 owns (0, 0) and (1, 1), player 2 owns (2, 0).
Match Board() {
  Match m;
  m.Board.Resize(4, 3);
  // TCell's values stand in the order Terrain, Element, Life, Owner, Units, which the TCell
  // literals in the tests rely on. Owner 0 is neutral.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y) m.Board[x][y] = TCell{1, 0, 6, 0, 5};
  // Terrain 0 makes the hole. It lies inside the board, so attacking it gives Hole, while (4, 0),
  // one column past the edge, gives Outside.
  m.Board[3][2] = TCell{0, 0, 0, 0, 0};
  m.Board[0][0].Owner = 1;
  m.Board[1][1].Owner = 1;
  m.Board[2][0].Owner = 2;
  return m;
}

// Works on its own copy, so the caller's match is untouched. The 5 snakes of (0, 0) are in hand
// afterwards.
Match Carrying(Match m) {
  game::Apply(m, Command::PickUp({0, 0}), nullptr);
  return m;
}

TEST(RulesCore, LegalityTable) {
  const Match fresh = Board();
  const Match carrying = Carrying(fresh);
  Match used = fresh;
  used.MoveAvailable = used.SwapAvailable = false;
  Match over = fresh;
  over.Over = true;
  Match full = carrying;
  full.Board[1][1].Units = 251;  // 251 + 5 carried > 255

  const struct {
    const char* what;
    const Match& m;
    Command c;
    Reason r;
  } cases[] = {
      {"attack neutral neighbour", fresh, Command::Attack({1, 1}, {1, 0}), Reason::Ok},
      {"attack opponent neighbour", fresh, Command::Attack({1, 1}, {2, 0}), Reason::Ok},
      {"attack own", fresh, Command::Attack({0, 0}, {1, 1}), Reason::OwnTarget},
      {"attack from other's tile", fresh, Command::Attack({2, 0}, {1, 0}), Reason::NotOwn},
      {"attack from neutral", fresh, Command::Attack({1, 0}, {0, 0}), Reason::NotOwn},
      {"attack a hole", fresh, Command::Attack({1, 1}, {3, 2}), Reason::Hole},
      {"attack far away", fresh, Command::Attack({0, 0}, {2, 1}), Reason::NotNeighbour},
      {"attack off the board", fresh, Command::Attack({0, 0}, {4, 0}), Reason::Outside},
      {"attack used", used, Command::Attack({1, 1}, {1, 0}), Reason::AttackUsed},
      {"attack while carrying", carrying, Command::Attack({1, 1}, {1, 0}), Reason::Carrying},
      {"exchange own tiles anywhere", fresh, Command::Exchange({0, 0}, {1, 1}), Reason::Ok},
      {"exchange with itself", fresh, Command::Exchange({0, 0}, {0, 0}), Reason::SameCell},
      {"exchange with neutral", fresh, Command::Exchange({0, 0}, {1, 0}), Reason::NotOwn},
      {"exchange with opponent", fresh, Command::Exchange({2, 0}, {0, 0}), Reason::NotOwn},
      {"exchange used", used, Command::Exchange({0, 0}, {1, 1}), Reason::RegroupingUsed},
      {"exchange while carrying", carrying, Command::Exchange({0, 0}, {1, 1}), Reason::Carrying},
      {"pick up own", fresh, Command::PickUp({1, 1}), Reason::Ok},
      {"pick up opponent's", fresh, Command::PickUp({2, 0}), Reason::NotOwn},
      {"pick up a hole", fresh, Command::PickUp({3, 2}), Reason::Hole},
      {"pick up used", used, Command::PickUp({1, 1}), Reason::RegroupingUsed},
      {"pick up while carrying", carrying, Command::PickUp({1, 1}), Reason::Carrying},
      {"drop on own same element", carrying, Command::Drop({1, 1}), Reason::Ok},
      {"drop where picked up", carrying, Command::Drop({0, 0}), Reason::Ok},
      {"drop on neutral", carrying, Command::Drop({1, 0}), Reason::NotOwn},
      {"drop past 255", full, Command::Drop({1, 1}), Reason::TooManySnakes},
      {"drop with nothing carried", fresh, Command::Drop({1, 1}), Reason::NotCarrying},
      {"put back", carrying, Command::PutBack(), Reason::Ok},
      {"put back nothing", fresh, Command::PutBack(), Reason::NotCarrying},
      {"end turn carrying", carrying, Command::EndTurn(), Reason::Ok},
      {"end turn after all", used, Command::EndTurn(), Reason::Ok},
      {"anything when over", over, Command::EndTurn(), Reason::GameOver},
  };
  for (const auto& c : cases) EXPECT_EQ(game::Legal(c.m, c.c), c.r) << c.what;

  // Tile (1, 1) is still player 1's and holds only 5 snakes, so with element 0 in hand the
  // differing element is what refuses the drop.
  Match other = carrying;
  other.Board[1][1].Element = 2;
  EXPECT_EQ(game::Legal(other, Command::Drop({1, 1})), Reason::OtherElement);
}

TEST(RulesCore, RegroupingCommandsChangeExactlyWhatTheySay) {
  Match m = Board();
  // Board() gives both of player 1's tiles the same contents, so an exchange would not show.
  // Element 2 and 9 snakes make them differ.
  m.Board[1][1] = TCell{1, 2, 6, 1, 9};
  Match expected = m;

  auto events = game::Apply(m, Command::Exchange({0, 0}, {1, 1}));
  expected.Board[0][0] = TCell{1, 2, 6, 1, 9};
  expected.Board[1][1] = TCell{1, 0, 6, 1, 5};
  expected.SwapAvailable = false;
  EXPECT_EQ(m, expected);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, EventKind::Exchanged);

  // Pick up, put back: the board as before and the regrouping still there.
  m = Board();
  const Match before = m;
  events = game::Apply(m, Command::PickUp({1, 1}));
  EXPECT_EQ(m.Board[1][1].Units, 0);
  EXPECT_EQ(events.at(0).Count, 5u);
  game::Apply(m, Command::PutBack());
  EXPECT_EQ(m, before);

  // Pick up, drop on another tile of the element: the snakes add up, the regrouping is used.
  game::Apply(m, Command::PickUp({1, 1}));
  events = game::Apply(m, Command::Drop({0, 0}));
  EXPECT_EQ(m.Board[0][0].Units, 10);
  EXPECT_EQ(m.Board[1][1].Units, 0);
  EXPECT_FALSE(m.SwapAvailable);
  EXPECT_FALSE(m.Carrying.Active());
  EXPECT_EQ(events.at(0).Kind, EventKind::Dropped);
}

TEST(RulesCore, AttackEventsFollowTheFight) {
  Match m = Board();
  m.Board[1][1].Units = 20;
  // (2, 0) is a neighbour of (1, 1) though both coordinates differ. 20 snakes against 5 leave 15
  // on the attacking tile. Player 2 loses the last tile here, yet TileTaken is the only event: the
  // winner is decided at EndTurn.
  auto events = game::Apply(m, Command::Attack({1, 1}, {2, 0}));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Kind, EventKind::TileTaken);
  EXPECT_EQ(m.Board[2][0].Owner, 1);
  EXPECT_EQ(m.Board[1][1].Units, 15);
  EXPECT_FALSE(m.MoveAvailable);

  m = Board();
  // One snake fewer than the defender's 5: the attack fails, the tile stays player 2's and 5 - 4 =
  // 1 snake is left on it.
  m.Board[1][1].Units = 4;
  events = game::Apply(m, Command::Attack({1, 1}, {2, 0}));
  EXPECT_EQ(events.at(0).Kind, EventKind::AttackLost);
  EXPECT_EQ(m.Board[2][0], (TCell{1, 0, 6, 2, 1}));
}

TEST(RulesCore, EndTurnPutsBackHandsOverEndsTheRoundAndDecides) {
  // The turn ends with 5 snakes in hand and the attack spent, so the checks can see the hand
  // emptied onto (0, 0) and MoveAvailable set again for player 2.
  Match m = Carrying(Board());
  m.MoveAvailable = false;
  auto events = game::Apply(m, Command::EndTurn());
  EXPECT_EQ(m.Board[0][0].Units, 5);
  EXPECT_FALSE(m.Carrying.Active());
  EXPECT_EQ(m.Player, 2);
  EXPECT_TRUE(m.MoveAvailable && m.SwapAvailable);
  // The snakes return before the turn changes hands. There is no RoundEnded yet, since the round
  // closes with player 2's turn.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].Kind, EventKind::PutBack);
  EXPECT_EQ(events[1].Kind, EventKind::TurnChanged);

  // Player 2 ends the round: owned tiles wear and grow, neutral ones do not.
  m.Board[0][0].Life = 2;  // down to 1: the warning
  m.Board[1][1].Life = 1;  // down to 0: gone
  events = game::Apply(m, Command::EndTurn());
  EXPECT_EQ(m.Player, 1);
  EXPECT_EQ(m.Round, 2);
  EXPECT_EQ(m.Board[1][1].Terrain, 0);
  // The 5 snakes put back earlier grew by 2 at the round's end.
  EXPECT_EQ(m.Board[0][0].Units, 7);
  EXPECT_EQ(m.Board[1][0], (TCell{1, 0, 6, 0, 5}));
  std::vector<EventKind> kinds;
  for (const auto& e : events) kinds.push_back(e.Kind);
  // Tile events come before RoundEnded, and TurnChanged closes the list. Player 2's (2, 0) wears
  // too, but from life 6, so it adds no event.
  EXPECT_EQ(kinds, (std::vector<EventKind>{EventKind::WarningStarts, EventKind::TileVanished,
                                           EventKind::RoundEnded, EventKind::TurnChanged}));
  EXPECT_FALSE(m.Over);

  // Who wins: counted over tiles, not snakes.
  const struct {
    bool p1, p2;
    uint8_t winner;
  } endings[] = {{true, false, 1}, {false, true, 2}, {false, false, 0}};
  for (const auto& e : endings) {
    Match end = Board();
    end.Board[0][0].Units = 0;
    if (!e.p1) end.Board[0][0].Owner = end.Board[1][1].Owner = 0;
    if (!e.p2) end.Board[2][0].Owner = 0;
    // Player 1's EndTurn is enough to finish the game; it does not wait for player 2 to close the
    // round.
    events = game::Apply(end, Command::EndTurn());
    EXPECT_TRUE(end.Over);
    EXPECT_EQ(end.Winner, e.winner);
    EXPECT_EQ(events.back().Kind, EventKind::GameOver);
    EXPECT_EQ(events.back().Player, e.winner);
    EXPECT_TRUE(game::LegalCommands(end).empty());
  }
}

// Every command that names cells of the board (and one beyond it), by brute force.
std::vector<Command> EveryCommand(const Match& m) {
  std::vector<TCellPos> cells;
  // x runs to Columns() itself, so the brute force also names cells just off the board. For 4 x 3
  // that is 15 cells, hence 2 + 2 * 15 + 2 * 15 * 15 = 482 commands, pairs of a cell with itself
  // included.
  for (int x = 0; x <= m.Columns(); ++x)
    for (int y = 0; y < m.Rows(); ++y) cells.push_back({uint16_t(x), uint16_t(y)});
  std::vector<Command> all{Command::PutBack(), Command::EndTurn()};
  for (TCellPos a : cells) {
    all.push_back(Command::PickUp(a));
    all.push_back(Command::Drop(a));
    for (TCellPos b : cells) {
      all.push_back(Command::Attack(a, b));
      all.push_back(Command::Exchange(a, b));
    }
  }
  return all;
}

auto Key(const Command& c) {
  // An exchange is the same move either way round.
  TCellPos a = c.A, b = c.B;
  // Puts the smaller cell first, by X and then Y: exchanging (1, 1) with (0, 0) gets the key of
  // (0, 0) with (1, 1). EveryCommand makes both directions but the list may hold just one, so
  // without this the sets would differ. An attack keeps its direction.
  if (c.Kind == game::CommandKind::Exchange && std::tie(b.X, b.Y) < std::tie(a.X, a.Y)) std::swap(a, b);
  return std::make_tuple(int(c.Kind), a.X, a.Y, b.X, b.Y);
}

TEST(RulesCore, LegalCommandsListsExactlyTheLegalOnesOnceInAStableOrder) {
  TRandom random;
  random.Seed(7);
  std::vector<Command> listed;
  for (int game = 0; game < 20; ++game) {
    Match m = Board();
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 3; ++y) {
        TCell& c = m.Board[x][y];
        // The fields are drawn independently, so a hole can have an owner and snakes; Legal and
        // LegalCommands must agree on those too.
        c.Terrain = uint8_t(random.R(4) == 0 ? 0 : 1 + random.R(9));
        c.Owner = uint8_t(random.R(3));
        c.Element = uint8_t(random.R(3));
        // Some tiles get 250 snakes to bring drops near the limit: 250 + 5 = 255 still fits, 250 +
        // 6 does not.
        c.Units = uint8_t(random.R(4) == 0 ? 250 : random.R(10));
      }
    // Play random legal commands, checking the list at every step.
    for (int step = 0; step < 60 && !m.Over; ++step) {
      game::LegalCommands(m, listed);
      std::set<decltype(Key(listed[0]))> keys;
      for (const Command& c : listed) {
        ASSERT_EQ(game::Legal(m, c), Reason::Ok);
        ASSERT_TRUE(keys.insert(Key(c)).second) << "listed twice";
      }
      std::set<decltype(Key(listed[0]))> legal;
      for (const Command& c : EveryCommand(m))
        if (game::Legal(m, c) == Reason::Ok) legal.insert(Key(c));
      // The loop over listed shows that nothing illegal is in it; equal sets also show that
      // nothing legal is left out.
      ASSERT_EQ(keys, legal);
      ASSERT_EQ(game::LegalCommands(m), listed) << "same position, same order";
      // EndTurn closes the list, so it is not empty while the game runs and the random index has
      // something to pick.
      ASSERT_EQ(listed.back(), Command::EndTurn());
      game::Apply(m, listed[random.R(uint32_t(listed.size()))], nullptr);
    }
  }
}

TEST(RulesCore, SetUpFromALevelDealsFromTheGenerator) {
  level::LevelData level;
  level.MaxX = 2;
  level.MaxY = 1;
  // MaxX and MaxY are the last indices, so this is a 3 x 2 board of 6 bytes, stored column by
  // column: the 0 at index 1 is (0, 1) and the 8 at index 5 is (2, 1).
  level.Terrain = {1, 0, 5, 9, 3, 8};
  level.Start1X = 0;
  level.Start2X = 2;
  level.Start2Y = 1;
  TRandom a, b;
  a.Seed(42);
  b.Seed(42);
  const Match m = game::SetUp(level, a);
  EXPECT_EQ(m, game::SetUp(level, b));
  EXPECT_EQ(m.Board[0][0].Owner, 1);
  EXPECT_EQ(m.Board[0][0].Units, 10);
  EXPECT_EQ(m.Board[2][1].Owner, 2);
  EXPECT_EQ(m.Board[0][1].Terrain, 0);
  EXPECT_EQ(m.Player, 1);
  EXPECT_EQ(m.Round, 1);
  // A generator restored to (seed, draws) continues exactly where it stood.
  TRandom c;
  // Draws() is read after SetUp used the generator, so c must skip the deal's draws too. The wide
  // range below makes a chance match unlikely.
  c.Restore(42, a.Draws());
  EXPECT_EQ(c.R(1000000), a.R(1000000));
}

}  // namespace
