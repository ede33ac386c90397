// The editor's undo history: every change to the level (strokes, fills, starts,
// resizing, a new level, a load) is one step that can be taken back and done
// again. A step keeps only the cells that differ, so long histories of big
// levels stay small.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "map/grid.h"
#include "shell/game_state.h"

// What of the game state makes up the level being edited.
struct TLevelHeader {
  uint16_t MaxX = 0, MaxY = 0;
  uint16_t Start1X = 0, Start1Y = 0, Start2X = 0, Start2Y = 0;
  bool Start1Set = false, Start2Set = false;
  bool operator==(const TLevelHeader&) const = default;
  static TLevelHeader Of(const TGameState& g);
  void ApplyTo(TGameState& g) const;
};

class TEditHistory {
 public:
  // The oldest steps are dropped beyond this many, or beyond this much memory.
  static constexpr size_t kMaxSteps = 500;
  static constexpr size_t kMaxBytes = size_t(256) << 20;

  // Forgets every step; the level as it is counts as saved.
  void Clear();
  // Remembers the level before an edit; a second call before Commit keeps the first.
  void Begin(const TGameState& g);
  bool Pending() const { return pending_.has_value(); }
  // Ends the edit begun last: a step when the level changed. True when one was added.
  bool Commit(const TGameState& g);

  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }
  // Each returns false when there is nothing to take back or do again.
  bool Undo(TGameState& g);
  bool Redo(TGameState& g);

  // The level as it is now is what the file holds.
  void MarkSaved() { saved_ = position_; }
  bool AtSaved() const { return saved_ == position_; }
  size_t Steps() const { return steps_.size(); }
  // Memory the steps take, about.
  size_t Bytes() const { return bytes_; }
  // Steps were dropped to keep within kMaxBytes since the last Clear.
  bool Shortened() const { return shortened_; }
  size_t Position() const { return position_; }

 private:
  struct CellChange {
    uint16_t X, Y;
    TCell Before, After;
  };
  // A run of equal cells in storage order (column by column).
  struct Run {
    uint32_t Count;
    TCell Cell;
  };
  struct Step {
    TLevelHeader Before, After;
    std::vector<CellChange> Cells;
    // A change of most of the grid (a load, a new level, a big fill): both whole grids, run-length
    // coded, instead of a record per cell.
    bool Whole = false;
    std::vector<Run> BeforeRuns, AfterRuns;
    size_t Bytes() const {
      return sizeof(Step) + Cells.size() * sizeof(CellChange) +
             (BeforeRuns.size() + AfterRuns.size()) * sizeof(Run);
    }
  };
  struct Snapshot {
    TLevelHeader Header;
    TMap Map;
  };
  static void Apply(TGameState& g, const TLevelHeader& header, const std::vector<CellChange>& cells,
                    bool after);
  static std::vector<Run> Encode(const TMap& map);
  static void Decode(const std::vector<Run>& runs, TMap& map);
  void DropOldest();

  std::optional<Snapshot> pending_;
  std::deque<Step> steps_;
  size_t position_ = 0;              // steps applied
  std::optional<size_t> saved_ = 0;  // position of the saved level, none once it cannot come back
  size_t bytes_ = 0;
  bool shortened_ = false;
};
