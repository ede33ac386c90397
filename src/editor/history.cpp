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
  bytes_ = 0;
  shortened_ = false;
}

std::vector<TEditHistory::Run> TEditHistory::Encode(const TMap& map) {
  std::vector<Run> runs;
  const size_t total = map.Columns() * map.Rows();
  const TCell* cells = map[0];
  for (size_t i = 0; i < total; ++i) {
    if (!runs.empty() && runs.back().Count < UINT32_MAX && SameCell(runs.back().Cell, cells[i])) {
      ++runs.back().Count;
    } else {
      runs.push_back({1, cells[i]});
    }
  }
  runs.shrink_to_fit();
  return runs;
}

void TEditHistory::Decode(const std::vector<Run>& runs, TMap& map) {
  const size_t total = map.Columns() * map.Rows();
  size_t i = 0;
  for (const Run& r : runs)
    for (uint32_t k = 0; k < r.Count && i < total; ++k) map.CellAt(i++) = r.Cell;
}

void TEditHistory::DropOldest() {
  bytes_ -= steps_.front().Bytes();
  steps_.pop_front();
  --position_;
  if (saved_) saved_ = *saved_ == 0 ? std::nullopt : std::optional<size_t>(*saved_ - 1);
}

void TEditHistory::Begin(const TGameState& g) {
  if (!pending_) pending_ = Snapshot{TLevelHeader::Of(g), g.Map};
}

bool TEditHistory::Commit(const TGameState& g) {
  if (!pending_) return false;
  Snapshot before = std::move(*pending_);
  pending_.reset();
  Step step;
  step.Before = before.Header;
  step.After = TLevelHeader::Of(g);
  const TMap& old = before.Map;
  const size_t oldColumns = old.Columns(), oldRows = old.Rows();
  const size_t newColumns = g.Map.Columns(), newRows = g.Map.Rows();
  const TCell zero{};
  // Mended: a load, a new level or a fill of a big level stored every changed cell as its own
  // 14-byte record (a 256 MiB level took gigabytes, and a few fills ended in an abort that lost the
  // edits). Past a quarter of the grid the step keeps both whole grids run-length coded instead.
  const size_t manyCells = std::max(oldColumns * oldRows, newColumns * newRows) / 4 + 16;
  // A cell that only one size holds is recorded when it is not a plain zero:
  // resizing brings such cells back as zeros, the step puts the rest back.
  for (size_t x = 0; x < std::max(oldColumns, newColumns) && !step.Whole; ++x) {
    for (size_t y = 0; y < std::max(oldRows, newRows); ++y) {
      const bool inOld = x < oldColumns && y < oldRows, inNew = x < newColumns && y < newRows;
      const TCell& a = inOld ? old[x][y] : zero;
      const TCell& b = inNew ? g.Map[x][y] : zero;
      if (SameCell(a, b)) continue;
      if (step.Cells.size() >= manyCells) {
        step.Whole = true;
        break;
      }
      step.Cells.push_back({uint16_t(x), uint16_t(y), a, b});
    }
  }
  if (step.Whole) {
    std::vector<CellChange>().swap(step.Cells);
    step.BeforeRuns = Encode(old);
    before.Map = TMap();
    step.AfterRuns = Encode(g.Map);
  }
  if (step.Cells.empty() && !step.Whole && step.Before == step.After) return false;
  while (steps_.size() > position_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  if (saved_ && *saved_ > position_) saved_.reset();  // the saved level was among the steps undone
  bytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  ++position_;
  // Mended: the history's memory had no bound. The oldest steps go first (the newest always stays).
  while (steps_.size() > 1 && steps_.size() > kMaxSteps) DropOldest();
  while (steps_.size() > 1 && bytes_ > kMaxBytes) {
    DropOldest();
    shortened_ = true;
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
  if (step.Whole) Decode(step.BeforeRuns, g.Map);
  return true;
}

bool TEditHistory::Redo(TGameState& g) {
  pending_.reset();
  if (!CanRedo()) return false;
  const Step& step = steps_[position_++];
  Apply(g, step.After, step.Cells, true);
  if (step.Whole) Decode(step.AfterRuns, g.Map);
  return true;
}
