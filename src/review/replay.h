// A saved game watched again: the match before and after any of its
// commands. Positions are numbered by the commands played so far (0: the
// deal, Size(): the end). A few matches are kept on the way through, so going
// back replays a short stretch from the nearest one instead of the whole game.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/history.h"
#include "game/rules.h"

namespace review {

// A match is kept at least every this many commands, and after this many
// round ends (a round end walks the whole board; a command mostly does not).
inline constexpr size_t kKeepEveryCommands = 256;
inline constexpr int kKeepEveryRoundEnds = 16;

class Replay {
 public:
  // `record` as a checked saved game holds it: every command legal in turn.
  explicit Replay(const game::History& record);

  size_t Size() const { return commands_.size(); }
  size_t Position() const { return pos_; }
  const game::Match& Current() const { return current_; }
  const game::Match& Final() const { return final_; }
  const std::vector<game::Played>& Commands() const { return commands_; }

  // To the match after the first `position` commands (clamped to Size()).
  void Seek(size_t position);
  // The next command played on the current match, with what it did; nothing at the end.
  bool Forward(game::Events* events = nullptr);

  // The round and the player to move at a position.
  uint16_t RoundAt(size_t position) const { return at_[std::min(position, Size())].Round; }
  uint8_t PlayerAt(size_t position) const { return at_[std::min(position, Size())].Player; }
  uint16_t LastRound() const { return at_.back().Round; }
  // Where each turn starts (after each end of a turn), ascending, from 0.
  const std::vector<size_t>& TurnStarts() const { return turnStarts_; }
  // The turn start at or before `position`, and the next one after it (Size() past the last).
  size_t TurnStartBefore(size_t position) const;
  size_t TurnStartAfter(size_t position) const;
  // The first position in `round` (Size() past the last round).
  size_t RoundStart(uint16_t round) const;
  // How many matches are kept (for measurements).
  size_t Kept() const { return kept_.size(); }

 private:
  struct Turned {
    uint16_t Round;
    uint8_t Player;
  };
  std::vector<game::Played> commands_;
  std::vector<std::pair<size_t, game::Match>> kept_;  // (position, match), ascending
  std::vector<Turned> at_;                            // Size() + 1 entries
  std::vector<size_t> turnStarts_;
  game::Match current_, final_;
  size_t pos_ = 0;
};

}  // namespace review
