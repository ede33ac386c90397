#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench_fixture.h"
#include "render/motion.h"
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
void SetUpGameView(BenchGame& game) {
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
}

void BM_FrameGame(benchmark::State& state) {
  BenchGame game;
  SetUpGameView(game);
  RunFrames(state, game, "BM_FrameGame");
}
BENCHMARK(BM_FrameGame);

// The same view in the busiest moment motion has: a round end just played by a
// hot seat, every owned tile's growth rising, a strike, a capture's pulse, an
// exchange, a carry, two tiles crumbling, the turn banner fading, and the turn
// report's marks fading over all of it (`motion_and_report`; `motion` without
// the report). The clock stands still, so every animation stays half-way through.
void BM_FrameGameAnimated(benchmark::State& state, bool withReport) {
  BenchGame game;
  TForm1& form = game.Form();
  // Far enough from the clock's start for every animation to have begun before now; set, not waited
  // for, so that no other frame is drawn on the way.
  game.Runner().Backend().SetNow(game.Runner().Backend().Now() + 5000);
  SetUpGameView(game);
  const tk::Millis now = form.App().Now();
  auto item = [&](motion::Kind what, TCellPos a, TCellPos b, tk::Millis length, double done) {
    motion::Item i{what, a, b, now - tk::Millis(length * done), length, 2, 3, {}, {}};
    i.BeforeA = form.Game.Map[a.X][a.Y];
    i.BeforeB = form.Game.Map[b.X][b.Y];
    if (i.BeforeA.Terrain == 0) i.BeforeA = TCell{1, 0, 1, 1, 5};
    if (i.BeforeB.Terrain == 0) i.BeforeB = TCell{1, 0, 1, 1, 5};
    form.Motion.Items.push_back(i);
  };
  game::TurnReport& report = form.Overlays.Report;
  report = {};
  report.Player = 2;
  report.RoundEnd = game::Event{game::EventKind::RoundEnded, {}, {}, 0, 12, 0, 0, 0};
  for (uint16_t x = 0; x < 16; ++x) {
    for (uint16_t y = 0; y < 11; ++y) {
      const TCell& c = form.Game.Map[x][y];
      if (c.Owner == 0) continue;
      item(motion::Kind::Growth, {x, y}, {}, motion::kGrowthMs, 0.5);
      report.Tiles.push_back({{x, y}, c.Terrain, uint8_t(c.Terrain % 9 + 1), c.Units, uint8_t(c.Units + 3)});
    }
  }
  item(motion::Kind::Strike, {2, 2}, {3, 2}, motion::kStrikeMs, 0.5);
  item(motion::Kind::Pulse, {4, 4}, {5, 4}, motion::kResultMs, 0.3);
  item(motion::Kind::Slide, {6, 6}, {7, 6}, motion::kSlideMs, 0.5);
  item(motion::Kind::Lift, {8, 3}, {}, motion::kCarryMs, 0.5);
  item(motion::Kind::Vanish, {9, 8}, {}, motion::kVanishMs, 0.5);
  item(motion::Kind::Vanish, {10, 8}, {}, motion::kVanishMs, 0.5);
  item(motion::Kind::Banner, {}, {}, motion::kBannerMs, 0.8);
  form.Overlays.ReportOpen = withReport;
  form.Overlays.ReportSince = now - 1000;
  RunFrames(state, game, withReport ? "BM_FrameGameAnimated_report" : "BM_FrameGameAnimated_motion");
  if (!form.Motion.Running()) state.SkipWithError("the animations ended during the run");
}
BENCHMARK_CAPTURE(BM_FrameGameAnimated, motion, false);
BENCHMARK_CAPTURE(BM_FrameGameAnimated, motion_and_report, true);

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
