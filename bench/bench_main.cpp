#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>

#include "toolkit/platform.h"

// The benchmarks run in the game folder, as the game does.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (chdir(KESSARINE_GAME_DIR) != 0) return 1;
  tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
