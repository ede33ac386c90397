/*
 * Replays a recorded game on one running Match and gathers its figures on the way. The events
 * reported by each applied command drive the attack counters and tell when a round ended.
 * Whole-board scans happen at the start and at round ends; between them only the tiles a command
 * names are checked for a larger army.
 */
#include "game/stats.h"

#include <algorithm>

namespace game {

RoundFigures FiguresOf(const Match& m) {
  RoundFigures f;
  f.Round = m.Round;
  // Walks the board as one flat run, column after column, so it relies on the columns being
  // contiguous in memory.
  const TCell* cells = m.Board[0];
  const size_t total = size_t(m.Columns()) * size_t(m.Rows());
  for (size_t i = 0; i < total; ++i) {
    const TCell& c = cells[i];
    if (c.Terrain == 0 || c.Owner < 1 || c.Owner > 2) continue;
    ++f.Tiles[c.Owner];
    f.Snakes[c.Owner] += c.Units;
  }
  return f;
}

namespace {

void Largest(const Match& m, GameStats& s) {
  const TCell* cells = m.Board[0];
  const size_t total = size_t(m.Columns()) * size_t(m.Rows());
  for (size_t i = 0; i < total; ++i) {
    const TCell& c = cells[i];
    if (c.Terrain != 0 && c.Owner >= 1 && c.Owner <= 2)
      s.LargestArmy[c.Owner] = std::max(s.LargestArmy[c.Owner], int(c.Units));
  }
}

void LargestAt(const Match& m, TCellPos p, GameStats& s) {
  if (!m.Inside(p.X, p.Y)) return;
  const TCell& c = m.At(p);
  if (c.Terrain != 0 && c.Owner >= 1 && c.Owner <= 2)
    s.LargestArmy[c.Owner] = std::max(s.LargestArmy[c.Owner], int(c.Units));
}

}  // namespace

GameStats StatsOf(const History& history) {
  GameStats s;
  Match m = history.SetUp();
  s.Rounds.push_back(FiguresOf(m));
  Largest(m, s);
  Events events;
  for (const Played& p : history.Commands()) {
    if (Legal(m, p.Move) != Reason::Ok) continue;
    const uint8_t player = m.Player;
    // Read before Apply, which may change the owner. Player 1 winning a neutral tile (owner 0)
    // raises AttacksWon[1] but not TilesTaken[1].
    const uint8_t targetOwner =
        p.Move.Kind == CommandKind::Attack && m.Inside(p.Move.B.X, p.Move.B.Y) ? m.At(p.Move.B).Owner : 0;
    // The buffer is reused, so old events must go or they would count twice.
    events.clear();
    Apply(m, p.Move, &events);
    bool roundEnded = false;
    for (const Event& e : events) {
      if (e.Kind == EventKind::TileTaken) {
        ++s.AttacksWon[player];
        if (targetOwner != 0 && targetOwner != player) ++s.TilesTaken[player];
      } else if (e.Kind == EventKind::AttackLost) {
        ++s.AttacksLost[player];
      } else if (e.Kind == EventKind::RoundEnded) {
        roundEnded = true;
      }
    }
    if (roundEnded) {
      ++s.RoundsPlayed;
      s.Rounds.push_back(FiguresOf(m));
      Largest(m, s);
    } else {
      LargestAt(m, p.Move.A, s);
      LargestAt(m, p.Move.B, s);
      if (m.Over) {
        // Decided after player 1's turn: the round it ended in counts too.
        ++s.RoundsPlayed;
        s.Rounds.push_back(FiguresOf(m));
      }
    }
  }
  return s;
}

}  // namespace game
