// A sparring partner for Hard, written apart from it: whole turns ranked by
// a static value of the board after the round end, the best few each played
// out several turns further with both sides choosing greedily by that value,
// and the turn whose playout ends best is played. Its value shares nothing
// with Hard's evaluation; it uses the rules core and the list of whole turns.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "ai/headless_game.h"
#include "ai/search.h"

namespace arena {

struct LookaheadSettings {
  int Keep = 12;  // turns played out
  int Depth = 8;  // turns in each playout, both sides counted
};

// "lookahead" or "lookahead:KEEP:DEPTH".
std::optional<LookaheadSettings> ParseLookahead(const std::string& text);

// The board's value for `player` after the coming round end.
double StaticValue(const game::Match& match, uint8_t player);

// The whole turn it plays from `match` (at the start of a turn).
ai::Turn ChooseLookaheadTurn(const game::Match& match, const LookaheadSettings& settings);

class LookaheadSide : public ai::Side {
 public:
  explicit LookaheadSide(LookaheadSettings settings) : settings_(settings) {}
  std::optional<game::Command> Next(const game::Match& match, const game::History*) override;

 private:
  LookaheadSettings settings_;
  ai::Turn turn_;
  int step_ = 0;
  bool planned_ = false;
};

}  // namespace arena
