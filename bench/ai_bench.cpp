// Hard's thinking time per turn on the largest shipped level: every turn
// start of a seeded Hard-against-Hard game, each timed on its own. The
// counters give the median and the worst turn in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "map/level_io.h"

namespace {

// The turn starts of one game, as positions to think about.
std::vector<game::Match> TurnStarts(const std::string& path) {
  std::vector<uint8_t> bytes;
  level::LevelData level;
  if (!level::ReadLevelFile(path, bytes) || level::DecodeLevel(bytes, level) != level::DecodeError::None)
    return {};
  TRandom deal;
  deal.Seed(11);
  game::Match m = game::SetUp(level, deal);
  ai::Opponent players[3] = {ai::Opponent(ai::Strength::Hard, 0), ai::Opponent(ai::Strength::Hard, 1),
                             ai::Opponent(ai::Strength::Hard, 2)};
  std::vector<game::Match> starts;
  bool turnStart = true;
  while (!m.Over && m.Round <= 200) {
    if (turnStart) starts.push_back(m);
    const game::Command c = players[m.Player].Next(m);
    game::Apply(m, c, nullptr);
    turnStart = c.Kind == game::CommandKind::EndTurn;
  }
  return starts;
}

void BM_HardTurnLargestLevel(benchmark::State& state) {
  const std::vector<game::Match> starts = TurnStarts(std::string(KESSARINE_GAME_DIR) + "/Level/Level10.gjl");
  if (starts.empty()) {
    state.SkipWithError("Level10.gjl could not be read");
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (const game::Match& m : starts) {
      TRandom random;
      random.Seed(1);
      const auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ai::ChooseTurn(m, ai::Strength::Hard, random));
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["turns"] = double(ms.size());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
}
BENCHMARK(BM_HardTurnLargestLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
