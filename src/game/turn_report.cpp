/*
 * Replays recorded commands through the rules on a copy of the match and gathers what they did.
 * TurnStartOf rebuilds the board where the turn in progress begins; ReportTurn advances such a
 * board command by command, collecting events and, when a round ends, comparing the board around
 * that end. The starting match must be the one the commands were played on, since legality is
 * judged against the replayed state.
 */
#include "game/turn_report.h"

namespace game {

namespace {

bool IsAction(EventKind k) {
  switch (k) {
    case EventKind::TileTaken:
    case EventKind::AttackLost:
    case EventKind::Exchanged:
    case EventKind::PickedUp:
    case EventKind::Dropped:
    case EventKind::PutBack:
      return true;
    default:
      return false;
  }
}

}  // namespace

TurnReport ReportTurn(const Match& turnStart, std::span<const Played> turn) {
  TurnReport report;
  report.Player = turnStart.Player;
  Match m = turnStart;
  // Each action with its two cells as they were before it.
  auto play = [&](const Command& c) {
    // Apply changes m in place, so all events of this command read their cells from this one
    // snapshot.
    const Match before = m;
    Events events;
    Apply(m, c, &events);
    auto cell = [&](TCellPos p) { return before.Inside(p.X, p.Y) ? before.At(p) : TCell{}; };
    for (const Event& e : events) {
      if (!IsAction(e.Kind)) continue;
      report.Actions.push_back(e);
      report.Before.push_back({cell(e.A), cell(e.B)});
    }
  };
  for (const Played& p : turn) {
    if (Legal(m, p.Move) != Reason::Ok) continue;
    if (p.Move.Kind != CommandKind::EndTurn) {
      play(p.Move);
      continue;
    }
    // Carried snakes go back first, so that the board compared below differs
    // only by what the round end did.
    if (m.Carrying.Active()) play(Command::PutBack());
    const Match before = m;
    Events events;
    Apply(m, p.Move, &events);
    for (const Event& e : events) {
      if (e.Kind == EventKind::RoundEnded) report.RoundEnd = e;
    }
    if (!report.RoundEnd) break;
    for (int x = 0; x < m.Columns(); ++x) {
      for (int y = 0; y < m.Rows(); ++y) {
        const TCell& a = before.Board[x][y];
        const TCell& b = m.Board[x][y];
        if (a.Terrain == 0 || (a.Terrain == b.Terrain && a.Units == b.Units)) continue;
        report.Tiles.push_back({{uint16_t(x), uint16_t(y)}, a.Terrain, b.Terrain, a.Units, b.Units});
      }
    }
    break;
  }
  return report;
}

TurnStart TurnStartOf(const History& history) {
  TurnStart start{history.SetUp(), 0};
  const std::vector<Played>& played = history.Commands();
  // For a move, an EndTurn and two moves, wall falls from 4 to 2: two commands are replayed and
  // First is 2. With no EndTurn it reaches 0 and the set-up is the start.
  size_t wall = played.size();
  while (wall > 0 && played[wall - 1].Move.Kind != CommandKind::EndTurn) --wall;
  for (size_t i = 0; i < wall; ++i) Apply(start.At, played[i].Move, nullptr);
  start.First = wall;
  return start;
}

}  // namespace game
