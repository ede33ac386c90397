/*
 * Plans one turn at a time on a detached thread, through a shared Job that lives until both sides
 * have let go of it: Start fills it, Ready polls it, and Take moves the result out and forgets it.
 */
#include "shell/thinking.h"

#include <thread>

void TThinking::Start(const ai::Opponent& player, const game::Match& match) {
  Abandon();
  auto job = std::make_shared<Job>();
  job->Match = match;
  job_ = job;
  // The thread owns its copies and its share of the job: nothing of the window.
  std::thread([job, player]() {
    ai::Opponent::Thought thought;
    try {
      thought = player.Think(job->Match, &job->Abandoned);
    } catch (const std::exception&) {
      thought = {};  // an empty plan: the turn ends
    }
    const std::lock_guard<std::mutex> hold(job->Lock);
    job->Result = std::move(thought);
    job->Done = true;
    job->Finished.notify_all();
  }).detach();
}

void TThinking::Abandon() {
  if (job_) job_->Abandoned.store(true, std::memory_order_relaxed);
  job_.reset();
}

bool TThinking::For(const game::Match& match) const {
  return job_ && job_->Match == match;
}

bool TThinking::Ready() const {
  if (!job_) return false;
  const std::lock_guard<std::mutex> hold(job_->Lock);
  return job_->Done;
}

std::optional<ai::Opponent::Thought> TThinking::Take(bool wait) {
  if (!job_) return std::nullopt;
  std::unique_lock<std::mutex> hold(job_->Lock);
  if (wait) job_->Finished.wait(hold, [&] { return job_->Done; });
  // Without `wait` an unfinished job stays in place, so Take can be called again later.
  if (!job_->Done) return std::nullopt;
  ai::Opponent::Thought thought = std::move(job_->Result);
  // Unlocked first, because the reset may destroy the job, and a mutex must not be destroyed while
  // held.
  hold.unlock();
  job_.reset();
  return thought;
}
