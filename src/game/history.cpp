#include "game/history.h"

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
  }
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
