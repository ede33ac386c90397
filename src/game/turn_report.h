// What one turn did, told to the player who moves next: the attack, the
// exchange and the carry of the turn, and, when it ended a round, which tiles
// vanished, aged and grew. Built by playing the turn again through the rules.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/history.h"
#include "game/rules.h"

namespace game {

// One tile the round end changed.
struct TileChange {
  TCellPos Cell;
  uint8_t TerrainBefore = 0, TerrainAfter = 0;  // after 0: it vanished
  uint8_t UnitsBefore = 0, UnitsAfter = 0;
  bool Vanished() const { return TerrainAfter == 0; }
  bool Aged() const { return TerrainAfter != 0 && TerrainAfter != TerrainBefore; }
  int Grown() const { return TerrainAfter == 0 ? 0 : int(UnitsAfter) - int(UnitsBefore); }
};

struct TurnReport {
  uint8_t Player = 0;  // whose turn it tells of; 0: nothing to tell
  // TileTaken, AttackLost, Exchanged, PickedUp, Dropped and PutBack, in the
  // order they happened (a put-back at the end of the turn included).
  Events Actions;
  // For each action, its cells A and B as they were just before it (empty cells where it has none).
  struct Sides {
    TCell A, B;
    bool operator==(const Sides&) const = default;
  };
  std::vector<Sides> Before;
  std::optional<Event> RoundEnd;  // the RoundEnded event, when the turn ended a round
  std::vector<TileChange> Tiles;  // every tile the round end changed, in board order
  bool Empty() const { return Actions.empty() && !RoundEnd; }
};

// Plays `turn` (the commands of one turn, the last an end of turn) from
// `turnStart` and tells what it did. Commands the rules refuse are skipped.
TurnReport ReportTurn(const Match& turnStart, std::span<const Played> turn);

// The match at the start of the turn in progress, and the index in
// `history.Commands()` of that turn's first command (replays the record).
struct TurnStart {
  Match At;
  size_t First = 0;
};
TurnStart TurnStartOf(const History& history);

}  // namespace game
