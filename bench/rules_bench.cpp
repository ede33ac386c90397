#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_fixture.h"

namespace {

constexpr int kColumns = 1001, kRows = 101;  // the largest grid the editor makes

std::string LargestFile() {
  return "/tmp/kessarine-bench-largest.gjl";
}

void BM_NextPlayerLargest(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(kColumns, kRows, false);
  game.Game().ScreenMode = 4;
  game.Game().CurrentPlayer = 1;
  const TMap fresh = game.Game().Map;
  int turns = 0;
  for (auto _ : state) {
    game.Form().NextPlayer();  // every second call ends a round
    if (++turns % 4 == 0) {
      state.PauseTiming();
      game.Game().Map = fresh;  // keep every tile alive and young
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_NextPlayerLargest);

void BM_RundenendeLargest(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(kColumns, kRows, false);
  const TMap fresh = game.Game().Map;
  int rounds = 0;
  for (auto _ : state) {
    game.Form().Rundenende();
    if (++rounds % 4 == 0) {
      state.PauseTiming();
      game.Game().Map = fresh;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RundenendeLargest);

void BM_LevelspeichernLargest(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(kColumns, kRows, false);
  for (auto _ : state) game.Form().Levelspeichern(LargestFile());
}
BENCHMARK(BM_LevelspeichernLargest);

void BM_LevelladenLargest(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(kColumns, kRows, false);
  game.Form().Levelspeichern(LargestFile());
  for (auto _ : state) game.Form().Levelladen(LargestFile());
}
BENCHMARK(BM_LevelladenLargest);

void BM_LevelStartLargest(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(kColumns, kRows, false);
  game.Form().Levelspeichern(LargestFile());
  game.Runner().Backend().OnModal = [](const tk::ModalRequest&) {
    return tk::ModalAnswer{tk::ModalResult::Ok, LargestFile(), 0};
  };
  for (auto _ : state) game.Form().LevelStart();
  std::remove(LargestFile().c_str());
}
BENCHMARK(BM_LevelStartLargest);

}  // namespace
