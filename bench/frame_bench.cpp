#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_fixture.h"
#include "toolkit/bitmap.h"

namespace {

// The floor of any frame: one full-frame fill and two full-frame copies in
// the back buffer's format (compose, then copy to the window). Out of line so
// that callgrind counts it per frame.
[[gnu::noinline]] void FloorFrame(tk::Bitmap& back, tk::Bitmap& window, const tk::Bitmap& background) {
  const tk::Rect all{0, 0, 1024, 768};
  back.GetCanvas().FillRect(all);
  back.GetCanvas().CopyRect(0, 0, background.GetCanvas(), all);
  window.GetCanvas().CopyRect(0, 0, back.GetCanvas(), all);
}

void BM_FrameFloor(benchmark::State& state) {
  tk::Bitmap back, window, background;
  back.SetSize(1024, 768);
  window.SetSize(1024, 768);
  background.SetSize(1024, 768);
  for (auto _ : state) {
    FloorFrame(back, window, background);
    benchmark::DoNotOptimize(window.Surface());
  }
}
BENCHMARK(BM_FrameFloor);

// The first frame renders every text once; a running game has them cached.
[[gnu::noinline]] void WarmUp(BenchGame& game) {
  game.Form().FrameTimerTimer();
}

void RunFrames(benchmark::State& state, BenchGame& game, const char* name) {
  WarmUp(game);
  // KESSARINE_BENCH_SHOTS=DIR keeps each benchmark's frame, to check what it draws.
  if (const char* dir = std::getenv("KESSARINE_BENCH_SHOTS")) {
    game.Form().Client().SaveToFile(std::string(dir) + "/" + name + ".bmp");
  }
  for (auto _ : state) {
    // A still screen (menu, tutorial) is not composed again while nothing changes; forgetting the last
    // one measures the frame the player sees after a change, not an empty call.
    game.Form().ComposeStillScreenAgain();
    game.Form().FrameTimerTimer();
  }
}

void BM_FrameMenu(benchmark::State& state) {
  BenchGame game;
  game.Game().MenuHover = 2;
  RunFrames(state, game, "BM_FrameMenu");
}
BENCHMARK(BM_FrameMenu);

void BM_FrameTutorial(benchmark::State& state) {
  BenchGame game;
  game.Game().ScreenMode = 2;
  game.Game().TutorialPage = 3;
  RunFrames(state, game, "BM_FrameTutorial");
}
BENCHMARK(BM_FrameTutorial);

// A full view of owned and neutral tiles with numbers, icons, warning signs,
// the panel, both portraits, the arrow and a carried element.
void BM_FrameGame(benchmark::State& state) {
  BenchGame game;
  game.FillOwned(20, 16, true);
  TGameState& g = game.Game();
  g.ScreenMode = 4;
  g.EditMode = false;
  g.CurrentPlayer = 1;
  g.Round = 12;
  g.MoveAvailable = g.SwapAvailable = true;
  g.WarnPhase = 2;
  g.Selected = true;
  g.SelX = 5;
  g.SelY = 5;
  g.ArrowPhase = 4;
  g.CarryElement = 1;
  g.MouseX = 600;
  g.MouseY = 500;
  g.SnakeAnim[1] = {1, 1, -1};
  g.SnakeAnim[2] = {0, 2, -1};
  game.Form().ResBerechnen();
  RunFrames(state, game, "BM_FrameGame");
}
BENCHMARK(BM_FrameGame);

void BM_FrameEditor(benchmark::State& state) {
  BenchGame game;
  game.Form().MenueAuswahl(1);
  game.FillOwned(20, 16, true);
  game.Game().MouseX = 300;
  game.Game().MapMouseY = 200;
  RunFrames(state, game, "BM_FrameEditor");
}
BENCHMARK(BM_FrameEditor);

}  // namespace
