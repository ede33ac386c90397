// A game's record: the match at set-up, every command played since, and the
// undo and redo steps of the turn in progress. The end of a turn is a wall:
// nothing before it can be taken back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/match.h"
#include "game/rules.h"

namespace game {

struct Played {
  uint8_t Player = 0;  // who played it
  Command Move;
  bool operator==(const Played&) const = default;
};

class History {
 public:
  // Starts a new record at the match just set up.
  void Reset(const Match& setUp);

  const Match& SetUp() const { return setUp_; }
  const std::vector<Played>& Commands() const { return played_; }

  // Records `command`, just played on `before` (the match as it stood; for an
  // end of turn only its Player is read). A command that is not a redo drops
  // the redo steps.
  void Record(Match before, const Command& command, bool isRedo = false);
  // Plays `command` (legal there) on `match` and records it: a command of a
  // turn keeps the match before it as its undo step, an end of turn none.
  void Play(Match& match, const Command& command);
  // Records `command`, played by `player`, as one that cannot be taken back
  // (nor anything before it): a saved game's commands before its last undo steps.
  void RecordWithoutUndo(uint8_t player, const Command& command);

  // The undo steps a turn keeps on a board like `match`'s: as many as
  // kUndoBudgetBytes holds (at least one); older ones are dropped first.
  static constexpr size_t kUndoBudgetBytes = size_t(256) << 20;
  static size_t UndoStepsFor(const Match& match);

  bool CanUndo() const { return !before_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Takes back the last command of this turn: returns the match before it.
  std::optional<Match> Undo();
  // The command to play again (then Record it with isRedo).
  std::optional<Command> TakeRedo();

 private:
  Match setUp_;
  std::vector<Played> played_;
  std::vector<Match> before_;  // the match before each command of this turn
  std::vector<Command> redo_;  // most recently undone last
};

}  // namespace game
