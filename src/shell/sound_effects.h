// Which sound effect each thing the player does or sees plays. The table of
// names is the folder's list of files (Sound/NAME.wav); the groups are the
// mixer channels, so a new cue cuts off the last one of its group only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/match.h"
#include "game/rules.h"

namespace sfx {

enum class Effect : uint8_t {
  Select,
  AttackWon,   // a neutral tile taken
  TileTaken,   // the opponent's tile taken
  AttackHeld,  // the defence held
  Exchange,
  PickUp,
  SetDown,  // a drop, or carried snakes put back
  Refused,  // a click that does nothing (quiet)
  Turn,     // a person is to move
  Growth,
  Vanish,
  Warning,  // a tile came down to its last round
  Victory,
  Defeat,
  Button,  // a menu button or an option changed
  kCount
};

inline constexpr std::array<const char*, size_t(Effect::kCount)> kNames{
    "select", "attack_won", "tile_taken", "attack_held", "exchange", "pick_up", "set_down", "refused",
    "turn",   "growth",     "vanish",     "warning",     "victory",  "defeat",  "button"};
inline constexpr int kChannels = 6;
inline constexpr const char* kFolder = "Sound";

const char* Name(Effect effect);
int Channel(Effect effect);
std::vector<std::string> Names();

// The effects of `command` played on `before` (the match just before it),
// given what it did: `people[p]` says side p is played by a person.
std::vector<Effect> ForCommand(const game::Match& before, const game::Command& command,
                               const game::Events& events, const std::array<bool, 3>& people);

}  // namespace sfx
