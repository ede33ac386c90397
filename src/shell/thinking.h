// A computer's turn planned on a worker thread, on copies of the player and
// the match, so that the window keeps drawing and answering while it thinks.
// Abandoning a plan never waits: the thread finishes on its own copies and
// its result is dropped.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "ai/opponent.h"
#include "game/match.h"

class TThinking {
 public:
  // Plans `player`'s turn from `match` on a new thread; any plan still being
  // made is abandoned.
  void Start(const ai::Opponent& player, const game::Match& match);
  // Whether the plan being made (or made) is for exactly this match.
  bool For(const game::Match& match) const;
  // The plan once it is made (nothing yet, or `wait` for it); the thinking is
  // then over. A plan that failed (no memory) comes back empty, which ends the turn.
  std::optional<ai::Opponent::Thought> Take(bool wait);
  void Abandon() { job_.reset(); }
  bool Busy() const { return job_ != nullptr; }
  bool Ready() const;

 private:
  struct Job {
    game::Match Match;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    ai::Opponent::Thought Result;
  };
  std::shared_ptr<Job> job_;
};
