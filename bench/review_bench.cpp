// Hard's review of a 100-round game and stepping back through a long replay,
// both on the largest shipped level. The counters give seconds for the whole
// review, and the mean and worst single step back in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "map/level_io.h"
#include "review/replay.h"
#include "review/review.h"

namespace {

bool LargestLevel(level::LevelData& level) {
  std::vector<uint8_t> bytes;
  return level::ReadLevelFile(std::string(KESSARINE_GAME_DIR) + "/Level/Level10.gjl", bytes) &&
         level::DecodeLevel(bytes, level) == level::DecodeError::None;
}

// The record of `record` up to the end of round `rounds`.
game::History FirstRounds(const game::History& record, int rounds) {
  game::History out;
  game::Match m = record.SetUp();
  out.Reset(m);
  for (const game::Played& p : record.Commands()) {
    if (m.Round > rounds || m.Over) break;
    out.Play(m, p.Move);
  }
  return out;
}

void BM_ReviewHundredRoundsLargestLevel(benchmark::State& state) {
  level::LevelData level;
  if (!LargestLevel(level)) {
    state.SkipWithError("Level10.gjl could not be read");
    return;
  }
  // Hard against Normal lasts long enough; the review is the same work whoever played.
  game::History full;
  ai::PlayGame(level, ai::Strength::Hard, ai::Strength::Normal, 3, &full);
  const game::History record = FirstRounds(full, 100);
  size_t turns = 0;
  double seconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();
    turns = review::ReviewGame(record).size();
    cpuSeconds = double(std::clock() - c0) / CLOCKS_PER_SEC;
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  game::Match last = record.SetUp();
  for (const game::Played& p : record.Commands()) game::Apply(last, p.Move, nullptr);
  state.counters["rounds"] = last.Round;
  state.counters["turns"] = double(turns);
  state.counters["seconds"] = seconds;
  state.counters["cpu_seconds"] = cpuSeconds;
}
BENCHMARK(BM_ReviewHundredRoundsLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReplayStepBackLongGame(benchmark::State& state) {
  level::LevelData level;
  if (!LargestLevel(level)) {
    state.SkipWithError("Level10.gjl could not be read");
    return;
  }
  // Easy against Easy wanders: the longest of a few seeds, up to the round limit (500).
  game::History record;
  int rounds = 0;
  for (uint32_t seed = 1; seed <= 8 && rounds < ai::kRoundLimit; ++seed) {
    game::History h;
    const ai::GameResult r = ai::PlayGame(level, ai::Strength::Easy, ai::Strength::Easy, seed, &h);
    if (r.Rounds > rounds) {
      rounds = r.Rounds;
      record = h;
    }
  }
  std::vector<double> ms;
  double buildMs = 0;
  size_t kept = 0;
  for (auto _ : state) {
    const auto b0 = std::chrono::steady_clock::now();
    review::Replay replay(record);
    buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();
    kept = replay.Kept();
    replay.Seek(replay.Size());
    ms.clear();
    for (size_t i = replay.Size(); i-- > 0;) {
      const auto t0 = std::chrono::steady_clock::now();
      replay.Seek(i);
      benchmark::DoNotOptimize(replay.Current().Round);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  double sum = 0;
  for (double v : ms) sum += v;
  state.counters["rounds"] = rounds;
  state.counters["commands"] = double(ms.size());
  state.counters["kept"] = double(kept);
  state.counters["build_ms"] = buildMs;
  state.counters["mean_back_ms"] = ms.empty() ? 0 : sum / double(ms.size());
  state.counters["worst_back_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
}
BENCHMARK(BM_ReplayStepBackLongGame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
