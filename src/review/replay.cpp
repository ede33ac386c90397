/*
 * The constructor plays the record through once and fills every table in that pass: kept matches,
 * round and player by position, and turn starts. Seek then restores a kept match if that helps and
 * steps on with Forward. The lookups read the tables alone and leave the current match as it is.
 * current_ and pos_ must always change together.
 */
#include "review/replay.h"

#include <algorithm>

namespace review {

Replay::Replay(const game::History& record) : commands_(record.Commands()) {
  game::Match m = record.SetUp();
  kept_.emplace_back(0, m);
  at_.reserve(commands_.size() + 1);
  at_.push_back({m.Round, m.Player});
  turnStarts_.push_back(0);
  size_t sinceKept = 0;
  int roundEnds = 0;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const uint16_t round = m.Round;
    game::Apply(m, commands_[i].Move, nullptr);
    at_.push_back({m.Round, m.Player});
    // The next turn starts after the EndTurn, hence i + 1.
    if (commands_[i].Move.Kind == game::CommandKind::EndTurn) turnStarts_.push_back(i + 1);
    roundEnds += m.Round != round;
    if (++sinceKept >= kKeepEveryCommands || roundEnds >= kKeepEveryRoundEnds) {
      kept_.emplace_back(i + 1, m);
      sinceKept = 0;
      roundEnds = 0;
    }
  }
  final_ = m;
  current_ = kept_.front().second;
}

void Replay::Seek(size_t position) {
  position = std::min(position, Size());
  if (position == pos_) return;
  if (position == Size()) {
    current_ = final_;
    pos_ = position;
    return;
  }
  // The nearest kept match at or before the target, unless the current one is nearer.
  auto it = std::upper_bound(kept_.begin(), kept_.end(), position,
                             [](size_t p, const auto& kept) { return p < kept.first; });
  // Position 0 is always kept, so there is an entry to step back to.
  --it;
  // With matches kept at 0 and 256 and the replay at 300, seeking 400 plays on from 300, while
  // seeking 280 restores 256 and plays 24 commands.
  if (position < pos_ || it->first > pos_) {
    current_ = it->second;
    pos_ = it->first;
  }
  while (pos_ < position) Forward();
}

bool Replay::Forward(game::Events* events) {
  if (pos_ >= Size()) return false;
  game::Apply(current_, commands_[pos_].Move, events);
  ++pos_;
  return true;
}

size_t Replay::TurnStartBefore(size_t position) const {
  auto it = std::upper_bound(turnStarts_.begin(), turnStarts_.end(), position);
  return *(it - 1);
}

size_t Replay::TurnStartAfter(size_t position) const {
  auto it = std::upper_bound(turnStarts_.begin(), turnStarts_.end(), position);
  return it == turnStarts_.end() ? Size() : *it;
}

size_t Replay::RoundStart(uint16_t round) const {
  auto it = std::lower_bound(at_.begin(), at_.end(), round,
                             [](const Turned& t, uint16_t r) { return t.Round < r; });
  // An unreached round finds the end of at_, one past Size().
  return std::min(size_t(it - at_.begin()), Size());
}

}  // namespace review
