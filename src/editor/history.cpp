#include "editor/history.h"

#include <algorithm>
#include <cstring>

namespace {

bool SameCell(const TCell& a, const TCell& b) {
  return std::memcmp(&a, &b, sizeof(TCell)) == 0;
}

}  // namespace

TLevelHeader TLevelHeader::Of(const TGameState& g) {
  return {g.MaxX, g.MaxY, g.Start1X, g.Start1Y, g.Start2X, g.Start2Y, g.Start1Set, g.Start2Set};
}

void TLevelHeader::ApplyTo(TGameState& g) const {
  g.MaxX = MaxX;
  g.MaxY = MaxY;
  g.Start1X = Start1X;
  g.Start1Y = Start1Y;
  g.Start2X = Start2X;
  g.Start2Y = Start2Y;
  g.Start1Set = Start1Set;
  g.Start2Set = Start2Set;
}

void TEditHistory::Clear() {
  pending_.reset();
  steps_.clear();
  position_ = 0;
  saved_ = 0;
}

void TEditHistory::Begin(const TGameState& g) {
  if (!pending_) pending_ = Snapshot{TLevelHeader::Of(g), g.Map};
}

bool TEditHistory::Commit(const TGameState& g) {
  if (!pending_) return false;
  Snapshot before = std::move(*pending_);
  pending_.reset();
  Step step{before.Header, TLevelHeader::Of(g), {}};
  const TMap& old = before.Map;
  const size_t oldColumns = old.Columns(), oldRows = old.Rows();
  const size_t newColumns = g.Map.Columns(), newRows = g.Map.Rows();
  const TCell zero{};
  // A cell that only one size holds is recorded when it is not a plain zero:
  // resizing brings such cells back as zeros, the step puts the rest back.
  for (size_t x = 0; x < std::max(oldColumns, newColumns); ++x) {
    for (size_t y = 0; y < std::max(oldRows, newRows); ++y) {
      const bool inOld = x < oldColumns && y < oldRows, inNew = x < newColumns && y < newRows;
      const TCell& a = inOld ? old[x][y] : zero;
      const TCell& b = inNew ? g.Map[x][y] : zero;
      if (!SameCell(a, b)) step.Cells.push_back({uint16_t(x), uint16_t(y), a, b});
    }
  }
  if (step.Cells.empty() && step.Before == step.After) return false;
  steps_.erase(steps_.begin() + std::ptrdiff_t(position_), steps_.end());
  if (saved_ && *saved_ > position_) saved_.reset();  // the saved level was among the steps undone
  steps_.push_back(std::move(step));
  ++position_;
  if (steps_.size() > kMaxSteps) {
    steps_.pop_front();
    --position_;
    if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<size_t>(*saved_ - 1);
  }
  return true;
}

void TEditHistory::Apply(TGameState& g, const TLevelHeader& header, const std::vector<CellChange>& cells,
                         bool after) {
  header.ApplyTo(g);
  g.Map.Resize(size_t(g.MaxX) + 1, size_t(g.MaxY) + 1);
  for (const CellChange& c : cells) {
    if (c.X <= g.MaxX && c.Y <= g.MaxY) g.Map[c.X][c.Y] = after ? c.After : c.Before;
  }
}

bool TEditHistory::Undo(TGameState& g) {
  pending_.reset();
  if (!CanUndo()) return false;
  const Step& step = steps_[--position_];
  Apply(g, step.Before, step.Cells, false);
  return true;
}

bool TEditHistory::Redo(TGameState& g) {
  pending_.reset();
  if (!CanRedo()) return false;
  const Step& step = steps_[position_++];
  Apply(g, step.After, step.Cells, true);
  return true;
}
