// What a click would do, asked before it is made: which cells the selected
// tile or the carried snakes may reach, and how a fight or a drop would end.
// Everything here asks Legal and plays on a copy; no rule is restated.
#pragma once
#include <cstdint>
#include <optional>

#include "game/rules.h"

namespace game {

enum class Reach : uint8_t {
  None,
  Attack,    // the selected tile may attack this cell now
  Exchange,  // the selected tile may exchange with this cell now
  Drop,      // the carried snakes may be set down here now
};

// What `cell` offers to the player to move: with `selected` a tile of theirs,
// an attack or an exchange; without one and with snakes carried, a drop.
Reach ReachOf(const Match& match, const std::optional<TCellPos>& selected, TCellPos cell);

// The result a command would have, read from the board after it.
struct Outcome {
  bool Taken = false;         // an attack: the target became the attacker's
  uint8_t AttackerKeeps = 0;  // an attack: snakes left on the attacking tile
  uint8_t DefenderKeeps = 0;  // an attack: snakes left on the target
  uint8_t Holds = 0;          // a drop: snakes the tile holds after it
};
// Nothing when the command is not legal now.
std::optional<Outcome> Preview(const Match& match, const Command& command);

}  // namespace game
