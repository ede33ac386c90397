// What the players are shown before and after a move, checked against the
// rules themselves: the reach marks against the list of legal commands, the
// previews against playing the command, the turn report against the turn's
// events, and the end-of-game figures against a scripted game.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/preview.h"
#include "game/stats.h"
#include "game/turn_report.h"

namespace {

using game::Command;
using game::EventKind;
using game::Match;
using game::Reach;

level::LevelData Level(int columns, int rows, TCellPos s1, TCellPos s2) {
  level::LevelData l;
  l.MaxX = uint16_t(columns - 1);
  l.MaxY = uint16_t(rows - 1);
  for (int i = 0; i < columns * rows; ++i) l.Terrain.push_back(uint8_t(i % 11 == 5 ? 0 : 1 + i % 4));
  l.Start1X = s1.X;
  l.Start1Y = s1.Y;
  l.Start2X = s2.X;
  l.Start2Y = s2.Y;
  return l;
}

using Key = std::tuple<int, int, int, int, int>;
Key KeyOf(game::CommandKind k, TCellPos a, TCellPos b) {
  return {int(k), a.X, a.Y, b.X, b.Y};
}

// Every cell's reach, for every own tile selected and for a carry, equals the
// commands LegalCommands lists; every preview equals the command played.
void CheckPosition(const Match& m) {
  std::set<Key> legal;
  for (const Command& c : game::LegalCommands(m)) {
    legal.insert(KeyOf(c.Kind, c.A, c.B));
    if (c.Kind == game::CommandKind::Exchange) legal.insert(KeyOf(c.Kind, c.B, c.A));
  }
  std::vector<std::optional<TCellPos>> sources{std::nullopt};
  for (int x = 0; x < m.Columns(); ++x)
    for (int y = 0; y < m.Rows(); ++y)
      if (m.Board[x][y].Terrain && m.Board[x][y].Owner == m.Player)
        sources.push_back(TCellPos{uint16_t(x), uint16_t(y)});
  for (const auto& sel : sources) {
    for (int x = 0; x < m.Columns(); ++x) {
      for (int y = 0; y < m.Rows(); ++y) {
        const TCellPos cell{uint16_t(x), uint16_t(y)};
        const Reach r = game::ReachOf(m, sel, cell);
        const TCellPos s = sel.value_or(TCellPos{});
        EXPECT_EQ(r == Reach::Attack, sel && legal.count(KeyOf(game::CommandKind::Attack, s, cell)));
        EXPECT_EQ(r == Reach::Exchange, sel && legal.count(KeyOf(game::CommandKind::Exchange, s, cell)));
        EXPECT_EQ(r == Reach::Drop, !sel && legal.count(KeyOf(game::CommandKind::Drop, cell, {})));
        if (r == Reach::Attack) {
          const auto o = game::Preview(m, Command::Attack(s, cell));
          ASSERT_TRUE(o);
          Match after = m;
          const game::Events ev = game::Apply(after, Command::Attack(s, cell));
          EXPECT_EQ(o->Taken, ev[0].Kind == EventKind::TileTaken);
          EXPECT_EQ(o->AttackerKeeps, after.At(s).Units);
          EXPECT_EQ(o->DefenderKeeps, after.At(cell).Units);
          EXPECT_EQ(o->Taken, after.At(cell).Owner == m.Player);
        } else if (r == Reach::Drop) {
          const auto o = game::Preview(m, Command::Drop(cell));
          ASSERT_TRUE(o);
          Match after = m;
          game::Apply(after, Command::Drop(cell), nullptr);
          EXPECT_EQ(o->Holds, after.At(cell).Units);
        }
      }
    }
  }
}

TEST(Comfort, ReachAndPreviewAgreeWithTheRulesOnRandomPositions) {
  const level::LevelData level = Level(7, 6, {1, 1}, {5, 4});
  TRandom random;
  random.Seed(11);
  std::vector<Command> moves;
  int positions = 0;
  for (int game = 0; game < 12; ++game) {
    Match m = game::SetUp(level, random);
    for (int step = 0; step < 60 && !m.Over; ++step) {
      CheckPosition(m);
      ++positions;
      if (HasFailure()) return;
      game::LegalCommands(m, moves);
      game::Apply(m, moves[random.R(uint32_t(moves.size()))], nullptr);
    }
  }
  EXPECT_GT(positions, 300);
}

TEST(Comfort, AttackPreviewTable) {
  // The fight table of the rules, read through the preview.
  const struct {
    uint8_t units, element, targetUnits, targetElement;
    bool taken;
    uint8_t keeps, theyKeep;
  } cases[] = {
      {10, 0, 10, 0, true, 0, 0}, {10, 0, 10, 1, true, 5, 0}, {10, 1, 10, 0, false, 0, 5},
      {7, 2, 15, 0, false, 0, 1}, {8, 2, 15, 0, true, 1, 0},  {0, 0, 0, 0, true, 0, 0},
  };
  for (const auto& c : cases) {
    Match m;
    m.Board.Resize(2, 1);
    m.Board[0][0] = TCell{1, c.element, 6, 1, c.units};
    m.Board[1][0] = TCell{1, c.targetElement, 6, 2, c.targetUnits};
    const auto o = game::Preview(m, Command::Attack({0, 0}, {1, 0}));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Taken, c.taken) << int(c.units) << " of " << int(c.element);
    EXPECT_EQ(o->AttackerKeeps, c.keeps);
    EXPECT_EQ(o->DefenderKeeps, c.theyKeep);
  }
  // Nothing is previewed that may not be played.
  Match m;
  m.Board.Resize(3, 1);
  m.Board[0][0] = TCell{1, 0, 6, 1, 5};
  m.Board[2][0] = TCell{1, 0, 6, 2, 5};
  EXPECT_FALSE(game::Preview(m, Command::Attack({0, 0}, {2, 0})));
  m.MoveAvailable = false;
  m.Board[1][0] = TCell{1, 0, 6, 2, 5};
  EXPECT_FALSE(game::Preview(m, Command::Attack({0, 0}, {1, 0})));
}

// A 4 x 1 strip: player 1 on (0,0) and (1,0), a neutral (2,0), player 2 on (3,0).
Match Strip(uint8_t life = 2) {
  Match m;
  m.Board.Resize(4, 1);
  m.Board[0][0] = TCell{1, 0, 6, 1, 10};
  m.Board[1][0] = TCell{4, 0, life, 1, 4};  // life 3 wears to 2 and ages to terrain 7
  m.Board[2][0] = TCell{1, 1, 6, 0, 3};
  m.Board[3][0] = TCell{8, 2, 1, 2, 6};  // wears to 0: vanishes
  return m;
}

// Plays a command that must be legal and records it in the game's history.
void PlayAndRecord(Match& m, game::History& h, const Command& c) {
  ASSERT_EQ(game::Legal(m, c), game::Reason::Ok);
  Match before = m;
  game::Apply(m, c, nullptr);
  h.Record(before, c);
}

TEST(Comfort, TurnReportTellsExactlyTheTurnAndTheRoundEnd) {
  game::History h;
  Match m = Strip(3);
  h.Reset(m);
  auto play = [&](const Command& c) { PlayAndRecord(m, h, c); };
  // Player 1: an attack, a carry that is undone, an exchange; player 2 nothing.
  play(Command::Attack({1, 0}, {2, 0}));
  play(Command::PickUp({0, 0}));
  m = *h.Undo();
  play(Command::Exchange({0, 0}, {1, 0}));
  const game::TurnStart start1 = game::TurnStartOf(h);
  EXPECT_EQ(start1.First, 0u);
  EXPECT_EQ(start1.At, Strip(3));
  play(Command::EndTurn());
  const auto& played = h.Commands();
  const game::TurnReport r1 = game::ReportTurn(Strip(3), played);
  EXPECT_EQ(r1.Player, 1);
  ASSERT_EQ(r1.Actions.size(), 2u);
  EXPECT_EQ(r1.Actions[0].Kind, EventKind::TileTaken);
  EXPECT_EQ(r1.Actions[1].Kind, EventKind::Exchanged);
  // Each action's cells as they were just before it: the exchange sees the attack's result.
  ASSERT_EQ(r1.Before.size(), 2u);
  EXPECT_EQ(r1.Before[0], (game::TurnReport::Sides{Strip(3).Board[1][0], Strip(3).Board[2][0]}));
  Match attacked = Strip(3);
  game::Apply(attacked, Command::Attack({1, 0}, {2, 0}), nullptr);
  EXPECT_EQ(r1.Before[1], (game::TurnReport::Sides{attacked.Board[0][0], attacked.Board[1][0]}));
  EXPECT_FALSE(r1.RoundEnd);
  EXPECT_TRUE(r1.Tiles.empty());

  const game::TurnStart start2 = game::TurnStartOf(h);
  EXPECT_EQ(start2.First, played.size());
  EXPECT_EQ(start2.At, m);
  // Player 2 picks up and ends the turn carrying: the put-back and the round end.
  play(Command::PickUp({3, 0}));
  play(Command::EndTurn());
  const game::TurnReport r2 = game::ReportTurn(start2.At, std::span(h.Commands()).subspan(start2.First));
  EXPECT_EQ(r2.Player, 2);
  ASSERT_EQ(r2.Actions.size(), 2u);
  EXPECT_EQ(r2.Actions[0].Kind, EventKind::PickedUp);
  EXPECT_EQ(r2.Actions[1].Kind, EventKind::PutBack);
  ASSERT_TRUE(r2.RoundEnd);
  EXPECT_EQ(r2.RoundEnd->Vanished, 1u);
  // Every owned tile changed: (0,0) and (1,0) grew, (1,0) aged, (2,0) grew, (3,0) vanished.
  ASSERT_EQ(r2.Tiles.size(), 4u);
  EXPECT_FALSE(r2.Tiles[0].Aged());
  EXPECT_EQ(r2.Tiles[0].Grown(), 2);
  EXPECT_TRUE(r2.Tiles[1].Aged());
  EXPECT_TRUE(r2.Tiles[3].Vanished());
  EXPECT_EQ(r2.Tiles[3].Cell, (TCellPos{3, 0}));
}

TEST(Comfort, StatsOfAScriptedGame) {
  game::History h;
  Match m = Strip();
  m.Board[3][0] = TCell{1, 2, 6, 2, 6};  // player 2 holds out this time
  h.Reset(m);
  auto play = [&](const Command& c) { PlayAndRecord(m, h, c); };
  // Round 1: player 1 takes the neutral (4 of 0 on 3 of 1: 8 : 3, keeps 3);
  // player 2 (6 of 2) takes it back from player 1 (0 snakes left on it).
  play(Command::Attack({1, 0}, {2, 0}));
  play(Command::EndTurn());
  play(Command::Attack({3, 0}, {2, 0}));
  play(Command::EndTurn());
  // Round 2: player 1 (5 of 0) takes it again from player 2 (2 of 1); (1,0) then vanishes.
  play(Command::Attack({1, 0}, {2, 0}));
  play(Command::EndTurn());
  play(Command::EndTurn());
  const game::GameStats s = game::StatsOf(h);
  ASSERT_EQ(s.Rounds.size(), 3u);
  EXPECT_EQ(s.RoundsPlayed, 2);
  const int want[3][4] = {{2, 14, 1, 6}, {2, 17, 2, 10}, {2, 16, 1, 10}};  // tiles, snakes of 1, 2
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(s.Rounds[r].Round, r + 1);
    EXPECT_EQ(s.Rounds[r].Tiles[1], want[r][0]) << "round " << r + 1;
    EXPECT_EQ(s.Rounds[r].Snakes[1], want[r][1]) << "round " << r + 1;
    EXPECT_EQ(s.Rounds[r].Tiles[2], want[r][2]) << "round " << r + 1;
    EXPECT_EQ(s.Rounds[r].Snakes[2], want[r][3]) << "round " << r + 1;
  }
  EXPECT_EQ(s.AttacksWon[1], 2);
  EXPECT_EQ(s.AttacksLost[1], 0);
  EXPECT_EQ(s.AttacksWon[2], 1);
  EXPECT_EQ(s.TilesTaken[1], 1);  // the neutral tile is not counted
  EXPECT_EQ(s.TilesTaken[2], 1);
  EXPECT_EQ(s.LargestArmy[1], 14);
  EXPECT_EQ(s.LargestArmy[2], 10);
}

}  // namespace
