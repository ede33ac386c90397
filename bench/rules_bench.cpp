#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_fixture.h"

namespace {

constexpr int kColumns = 1001, kRows = 101;  // the largest grid the editor makes

std::string LargestFile() {
  return "/tmp/kessarine-bench-largest.gjl";
}

// Owned first-class tiles with the life set-up gives them (6, 3 or 6 round
// ends by variant): every tile survives two round ends, so each measured call
// wears, grows and ages a full grid.
void FillYoung(BenchGame& game) {
  game.FillOwned(kColumns, kRows, false);
  TGameState& g = game.Game();
  for (int x = 0; x < kColumns; ++x) {
    for (int y = 0; y < kRows; ++y) {
      TCell& c = g.Map[x][y];
      c.Terrain = uint8_t(1 + (x + y) % 3);
      c.Life = c.Terrain == 2 ? 3 : 6;
    }
  }
}

void BM_NextPlayerLargest(benchmark::State& state) {
  BenchGame game;
  FillYoung(game);
  game.Game().ScreenMode = 4;
  game.Game().CurrentPlayer = 1;
  const TMap fresh = game.Game().Map;
  int turns = 0;
  for (auto _ : state) {
    game.Form().NextPlayer();  // every second call ends a round
    if (++turns % 4 == 0) {
      state.PauseTiming();
      game.Game().Map = fresh;  // after two round ends: every tile alive again
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_NextPlayerLargest);

void BM_RundenendeLargest(benchmark::State& state) {
  BenchGame game;
  FillYoung(game);
  const TMap fresh = game.Game().Map;
  int rounds = 0;
  for (auto _ : state) {
    game.Form().Rundenende();
    if (++rounds % 2 == 0) {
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
