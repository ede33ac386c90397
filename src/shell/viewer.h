// Watching a saved game again (the viewer screen) and Hard's review of it,
// computed on a thread of its own so the screen answers at once.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "i18n/tr.h"
#include "review/replay.h"
#include "review/review.h"
#include "toolkit/types.h"

// Hard's review of one game, running in the background. Done() is set once
// the turns are in; Stop() ends it early (its turns so far are dropped).
class TBackgroundReview {
 public:
  explicit TBackgroundReview(game::History record);
  ~TBackgroundReview();
  bool Done() const { return done_.load(); }
  // The reviewed turns, once Done(); empty before.
  std::vector<review::TurnReview> Turns() const;

 private:
  game::History record_;
  std::atomic<bool> stop_{false}, done_{false};
  mutable std::mutex mutex_;
  std::vector<review::TurnReview> turns_;
  std::thread thread_;
};

struct TViewer {
  game::SavedGame Saved;
  std::unique_ptr<review::Replay> Replay;
  std::string FileName;  // the watched file, never written
  bool Playing = false;
  int Speed = 2;           // index into kViewerSpeeds
  bool Dragging = false;   // the round bar is held
  bool ShowBetter = true;  // Hard's better turn on the map (key B)
  std::unique_ptr<TBackgroundReview> Review;
  std::vector<review::TurnReview> Turns;  // once the review is in
  std::optional<size_t> Deciding;         // index into Turns
  // The review's turn that the position lies in (or starts at); nothing before the review is in.
  const review::TurnReview* TurnAt(size_t position) const;
};

// Commands shown a second, slowest first.
inline constexpr int kViewerSpeeds[] = {1, 2, 4, 8, 16, 32};
inline constexpr int kViewerSpeedCount = int(sizeof kViewerSpeeds / sizeof kViewerSpeeds[0]);

// The viewer's layout on the 1024 x 768 screen: the controls and the round
// bar in a strip at the bottom, the advantage chart above it on the right.
namespace viewer {
inline constexpr int kStripHeight = 96;
struct Layout {
  tk::Rect Strip, Bar, Chart;
  tk::Rect Buttons[8];  // start, turn back, back, play, forward, turn forward, end, play from here
};
Layout LayoutFor(int width, int height);
inline constexpr const char* kButtonLabels[8] = {"|<", "<<", "<", ">", ">", ">>", ">|", N_("Play from here")};
}  // namespace viewer
