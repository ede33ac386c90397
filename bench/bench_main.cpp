#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/platform.h"

// The benchmarks run in the game folder, as the game does. A relative output
// file named on the command line still means one beside the caller, so it is
// made absolute before the change of folder.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string outFlag = "--benchmark_out=";
  std::vector<std::string> args(argv, argv + argc);
  for (std::string& arg : args) {
    if (arg.rfind(outFlag, 0) != 0) continue;
    const std::filesystem::path out = arg.substr(outFlag.size());
    if (!out.empty() && out.is_relative()) arg = outFlag + (std::filesystem::current_path() / out).string();
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  if (chdir(KESSARINE_GAME_DIR) != 0) return 1;
  tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
  benchmark::Initialize(&argc, pointers.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
