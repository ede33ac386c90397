// A computer's turn planned on a worker thread, on copies of the player and
// the match, so that the window keeps drawing and answering while it thinks.
// Abandoning a plan never waits: its search is told to stop, the thread ends
// soon on its own copies and its result is dropped.
#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "ai/opponent.h"
#include "game/match.h"

class TThinking {
 public:
  TThinking() = default;
  TThinking(const TThinking&) = delete;
  TThinking& operator=(const TThinking&) = delete;
  ~TThinking() { Abandon(); }
  // Plans `player`'s turn from `match` on a new thread; any plan still being
  // made is abandoned.
  void Start(const ai::Opponent& player, const game::Match& match);
  // Whether the plan being made (or made) is for exactly this match.
  bool For(const game::Match& match) const;
  // The plan once it is made (nothing yet, or `wait` for it); the thinking is
  // then over. A plan that failed (no memory) comes back empty, which ends the turn.
  std::optional<ai::Opponent::Thought> Take(bool wait);
  // The plan is no longer wanted: its search is told to stop, and its thread ends soon.
  void Abandon();
  bool Busy() const { return job_ != nullptr; }
  bool Ready() const;

 private:
  struct Job {
    game::Match Match;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    ai::Opponent::Thought Result;
    std::atomic<bool> Abandoned{false};
  };
  std::shared_ptr<Job> job_;
};
