#include "game/history.h"

#include <algorithm>

namespace game {

void History::Reset(const Match& setUp) {
  setUp_ = setUp;
  played_.clear();
  before_.clear();
  redo_.clear();
}

void History::Record(Match before, const Command& command, bool isRedo) {
  played_.push_back({before.Player, command});
  if (!isRedo) redo_.clear();
  if (command.Kind == CommandKind::EndTurn) {
    before_.clear();
    redo_.clear();
  } else {
    before_.push_back(std::move(before));
    // Mended: every step of a turn kept a whole board, without limit; a turn of thousands of
    // pick-ups on a big level took gigabytes. The oldest steps go first beyond the budget.
    const size_t keep = UndoStepsFor(before_.back());
    if (before_.size() > keep) before_.erase(before_.begin(), before_.end() - std::ptrdiff_t(keep));
  }
}

void History::Play(Match& match, const Command& command) {
  if (command.Kind == CommandKind::EndTurn) {
    const uint8_t player = match.Player;
    Apply(match, command, nullptr);
    RecordWithoutUndo(player, command);
    return;
  }
  Match before = match;
  Apply(match, command, nullptr);
  Record(std::move(before), command);
}

void History::RecordWithoutUndo(uint8_t player, const Command& command) {
  played_.push_back({player, command});
  before_.clear();
  redo_.clear();
}

size_t History::UndoStepsFor(const Match& match) {
  const size_t board = size_t(match.Columns()) * size_t(match.Rows()) * sizeof(TCell) + sizeof(Match);
  return std::max<size_t>(1, kUndoBudgetBytes / board);
}

std::optional<Match> History::Undo() {
  if (before_.empty()) return std::nullopt;
  Match m = std::move(before_.back());
  before_.pop_back();
  redo_.push_back(played_.back().Move);
  played_.pop_back();
  return m;
}

std::optional<Command> History::TakeRedo() {
  if (redo_.empty()) return std::nullopt;
  const Command c = redo_.back();
  redo_.pop_back();
  return c;
}

}  // namespace game
