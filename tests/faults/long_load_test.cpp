// A saved game that takes long to load (a 1000 x 1000 board with 50,000
// rounds, some 16 MB) never freezes the window: the core reports how far it
// got and stops when asked, and the window shows a box with the progress that
// Cancel, Esc or closing the window end, with nothing changed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "map/level_codec.h"
#include "map/level_files.h"
#include "shell/form.h"
#include "toolkit/bitmap.h"
#include "toolkit/headless_backend.h"

namespace {

using leveltest::TempFolder;

// A saved game as big as the slowest found from outside (16.8 MB, a 1000 x 1000 board): dealt on a
// flat 1000 x 1000 level, then 100,000 pick-ups and put-backs in the first turn.
const std::string& BigSavedGame() {
  static const std::string text = [] {
    level::LevelData l;
    l.MaxX = l.MaxY = 999;
    l.Terrain.assign(1000 * 1000, 1);
    l.Start2X = l.Start2Y = 999;
    game::SavedGame g;
    g.LevelName = "big.gjl";
    g.LevelBytes = level::EncodeLevel(l);
    TRandom deal;
    deal.Seed(7);
    g.Seed = deal.SeedValue();
    g.Record.Reset(game::SetUp(l, deal));
    std::string t = game::WriteSavedGame(g);
    for (int i = 0; i < 100'000; ++i)
      t += "{\"player\":1,\"command\":\"pick up\",\"cell\":[0,0]}\n{\"player\":1,\"command\":\"put back\"}\n";
    return t;
  }();
  return text;
}

TEST(LongLoads, TheCoreReportsItsProgressAndStopsWhenAsked) {
  const std::string& text = BigSavedGame();
  game::SavedGame out;
  out.LevelName = "kept";
  game::Match current;
  current.Player = 2;
  for (const double stopAt : {0.1, 0.4, 0.9}) {
    SCOPED_TRACE(stopAt);
    std::vector<double> shares;
    const game::LoadError e = game::ReadSavedGame(text, out, current, [&](double done) {
      shares.push_back(done);
      return done < stopAt;
    });
    EXPECT_EQ(e, game::LoadError::Cancelled);
    ASSERT_GE(shares.size(), 10u) << "reported often enough to draw a bar";
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
    EXPECT_GE(shares.back(), stopAt);
    EXPECT_LT(shares.back(), stopAt + 0.1) << "stopped soon after it was asked";
    EXPECT_EQ(out.LevelName, "kept");
    EXPECT_EQ(current.Player, 2);
  }
  // A load that runs to its end reports all of it, once the game is sound.
  std::string small = text.substr(0, text.find('\n') + 1);
  small += "{\"player\":1,\"command\":\"end turn\"}\n";
  double last = -1;
  ASSERT_EQ(game::ReadSavedGame(small, out, current, [&](double done) { return (last = done), true; }),
            game::LoadError::None);
  EXPECT_EQ(last, 1.0);
  EXPECT_EQ(current.Player, 2);
}

// The window on a clock of its own; its event queue asks the test what comes next while a modal
// is open, after a little real time (the load runs on meanwhile).
class LoadingBackend : public tk::HeadlessBackend {
 public:
  bool WaitEvent(tk::Event& event, tk::Millis) override {
    ++waits;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    SetNow(Now() + 20);
    return Next && Next(event);
  }
  std::function<bool(tk::Event&)> Next;
  int waits = 0;
};

class LongLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.SetMainForm(&form_);
    Form1 = &form_;
    form_.FormCreate();
    backend_.OnModal = [this](const tk::ModalRequest& r) {
      asked_.push_back(r.Text);
      return tk::ModalAnswer{tk::ModalResult::Ok, {}, 0};
    };
    std::ofstream(path_, std::ios::binary) << BigSavedGame();
  }
  void TearDown() override {
    form_.FormDestroy();
    Form1 = nullptr;
  }

  LoadingBackend backend_;
  tk::Application app_{backend_};
  TForm1 form_{app_};
  TempFolder dir_;
  const std::string path_ = dir_ / "big.kgs";
  std::vector<std::string> asked_;
};

TEST_F(LongLoadTest, TheBoxShowsTheProgressAndCancelEscOrClosingStopIt) {
  tk::Event cancel;
  cancel.Type = tk::Event::Kind::MouseDown;
  cancel.Button = tk::MouseButton::Left;
  cancel.X = 512;
  cancel.Y = 454;  // the box's only button, below the bar
  tk::Event esc;
  esc.Type = tk::Event::Kind::KeyDown;
  esc.Key = tk::vk::Escape;
  tk::Event quit;
  quit.Type = tk::Event::Kind::Quit;
  const struct {
    const char* what;
    tk::Event stop;
  } ways[] = {{"Cancel", cancel}, {"Esc", esc}, {"closing the window", quit}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    std::vector<uint8_t> first;
    bool moved = false;
    int moves = 0;
    backend_.waits = 0;
    // The pointer moves over the box all the while (the window takes it), until the bar is seen to
    // grow; then the box is stopped.
    backend_.Next = [&](tk::Event& e) {
      // A row through the middle of the bar (the box is centred, at least 420 pixels wide).
      const SDL_Surface* frame = app_.ComposeFrame();
      const auto* row = static_cast<const uint8_t*>(frame->pixels) + 396 * frame->pitch;
      const int bytes = frame->format->BytesPerPixel;
      const std::vector<uint8_t> now(row + 345 * bytes, row + 610 * bytes);
      if (first.empty()) first = now;
      moved = moved || now != first;
      if (moved || backend_.waits > 20'000) {
        if (moved && getenv("KESSARINE_SHOT")) tk::SaveFrame(app_.ComposeFrame(), getenv("KESSARINE_SHOT"));
        e = way.stop;
      } else {
        e.Type = tk::Event::Kind::MouseMove;
        e.X = 300 + moves++ % 400;
        e.Y = 400;
      }
      return true;
    };
    EXPECT_FALSE(form_.LoadGame(path_));
    EXPECT_TRUE(moved) << "the bar never moved in " << backend_.waits << " looks";
    EXPECT_GE(moves, 1) << "the window took the pointer while loading";
    EXPECT_EQ(form_.Game.ScreenMode, 1) << "still in the menu";
    EXPECT_TRUE(asked_.empty()) << "a stopped load is no failure: no box";
    EXPECT_EQ(app_.Terminated(), way.stop.Type == tk::Event::Kind::Quit);
  }
}

}  // namespace
