/*
 * Exercises the toolkit's timers, event dispatch, spin control, key table, bitmaps and message
 * boxes without a real window. The timer and input tests share a fixture whose application runs on
 * a headless backend, so time moves only when a test advances the clock or an answered box holds
 * it. What happened is collected as strings and compared as one list, which checks order as well
 * as content. The later tests paint boxes into plain bitmaps, or feed queued events to a backend
 * that gives no ready answer, so that the box's own key, pad and click handling decides the
 * result.
 */
#include "toolkit/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/headless_backend.h"
#include "toolkit/message_box.h"
#include "toolkit/sdl_backend.h"
#include "toolkit/timer.h"

namespace {

// Writes each handler call to `log` as a short string, so a test can compare the exact sequence of
// events that got through to the form.
struct RecordingForm : tk::Form {
  using tk::Form::Form;
  std::vector<std::string> log;
  void OnMouseMove(tk::ShiftState, int x, int y) override {
    log.push_back("move " + std::to_string(x) + " " + std::to_string(y));
  }
  void OnMouseDown(tk::MouseButton b, tk::ShiftState, int, int) override {
    // The button is logged by its enum value, so a press of the default button of an event reads
    // "down 0".
    log.push_back("down " + std::to_string(int(b)));
  }
  void OnKeyDown(uint16_t& key, tk::ShiftState s) override {
    log.push_back("key " + std::to_string(key) + (s.Ctrl ? " ctrl" : ""));
  }
};

// The order of the members matters: the application takes the backend and the form takes the
// application, so each must be built after the one it refers to and destroyed before it.
class ToolkitTest : public ::testing::Test {
 protected:
  tk::HeadlessBackend backend;
  tk::Application app{backend};
  RecordingForm form{app};
  std::vector<std::string> fired;
  void SetUp() override { app.SetMainForm(&form); }
  // Appends name and virtual time at each firing, such as "a@40". The handler keeps references to
  // the fixture and the timer, so it must not be called after either is gone.
  void Track(tk::Timer& t, const std::string& name) {
    t.OnTimer = [this, name, &t] {
      fired.push_back(name + "@" + std::to_string(app.Now()));
      (void)t;
    };
  }
};

// In 120 ms `a` is due at 40, 80 and 120 and `b` at 60 and 120. At 120 both are due and `a`,
// declared first, goes first. `c` has the same due time but is disabled and stays silent. A timer
// due exactly at the end of the advance still fires.
TEST_F(ToolkitTest, TimersFireOnTheVirtualClockInDeclarationOrderWhenDueTogether) {
  tk::Timer a(app, 40, true), b(app, 60, true), c(app, 120, false);
  Track(a, "a");
  Track(b, "b");
  Track(c, "c");
  app.AdvanceBy(120);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@40", "b@60", "a@80", "a@120", "b@120"}));
  EXPECT_EQ(app.Now(), 120u);
}

// Enabled at 30, the timer is due at 130, not at 100 as if it had counted from zero. It is
// switched off at 180, before its next turn at 230, and the further 500 ms bring nothing.
TEST_F(ToolkitTest, EnablingStartsTheIntervalFromNowAndDisablingStopsIt) {
  tk::Timer a(app, 100, false);
  Track(a, "a");
  app.AdvanceBy(30);
  a.SetEnabled(true);
  app.AdvanceBy(150);
  a.SetEnabled(false);
  app.AdvanceBy(500);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@130"}));
}

// A handler may switch timers while the clock is being advanced. `second` is enabled at 300 and so
// fires at 400 and 500 within the same AdvanceBy call; `first` switches itself off and does not
// return at 600.
TEST_F(ToolkitTest, ATimerSwitchedOnByAnotherStartsAtThatMoment) {
  tk::Timer first(app, 300, true), second(app, 100, false);
  first.OnTimer = [&] {
    fired.push_back("first@" + std::to_string(app.Now()));
    first.SetEnabled(false);
    second.SetEnabled(true);
  };
  Track(second, "second");
  app.AdvanceBy(500);
  EXPECT_EQ(fired, (std::vector<std::string>{"first@300", "second@400", "second@500"}));
}

TEST_F(ToolkitTest, TimersKeepFiringWhileAMessageBoxIsHeldOpen) {
  tk::Timer frame(app, 40, true);
  Track(frame, "frame");
  tk::ModalRequest asked;
  // The third value of the answer is how long the box stays open on the virtual clock. In those
  // 100 ms the 40 ms timer fires at 40 and 80; its next turn at 120 comes after the box has
  // closed.
  backend.OnModal = [&](const tk::ModalRequest& r) {
    asked = r;
    return tk::ModalAnswer{tk::ModalResult::Yes, {}, 100};
  };
  EXPECT_EQ(app.MessageBox("Exit program?", "Continue?", tk::Buttons::YesNo), tk::ModalResult::Yes);
  EXPECT_EQ(asked.Text, "Exit program?");
  EXPECT_EQ(asked.Caption, "Continue?");
  EXPECT_EQ(asked.ButtonSet, tk::Buttons::YesNo);
  EXPECT_EQ(fired, (std::vector<std::string>{"frame@40", "frame@80"}));
}

TEST_F(ToolkitTest, EventsReachTheFormAndPressesOnAVisibleControlStayThere) {
  tk::SpinControl spin(form);
  spin.Left = 240;
  spin.Top = 0;
  spin.Width = 25;
  spin.Height = 33;
  spin.Min = 10;
  spin.Max = 20;
  // Puts the control at 15 as a designed form would, so the single step up below must read 16.
  spin.SetDesignPosition(15);
  tk::Event e;
  e.Type = tk::Event::Kind::MouseDown;
  e.X = 250;
  e.Y = 5;
  app.Dispatch(e);  // upper arrow: the control steps, the form hears nothing
  EXPECT_EQ(spin.Position(), 16);
  // A hidden control no longer takes the press: the same event at the same point now goes to the
  // form, which gives the "down 0" that opens the log. The first press left no entry there.
  spin.Visible = false;
  app.Dispatch(e);
  e.Type = tk::Event::Kind::MouseMove;
  e.X = 7;
  e.Y = 9;
  app.Dispatch(e);
  e.Type = tk::Event::Kind::KeyDown;
  e.Key = 'S';
  e.Shift.Ctrl = true;
  app.Dispatch(e);
  EXPECT_EQ(form.log, (std::vector<std::string>{"down 0", "move 7 9", "key 83 ctrl"}));
}

TEST_F(ToolkitTest, SpinControlRefusesStepsOutsideItsRangeAndAsksBeforeChanging) {
  tk::SpinControl spin(form);
  spin.Min = 10;
  spin.Max = 12;
  spin.SetDesignPosition(11);
  std::vector<int> asked;
  bool allow = true;
  // The handler gets the value the control would take and may refuse it through `ok`. Recording
  // the value before answering shows which changes were asked about at all.
  spin.OnChangingEx = [&](bool& ok, int16_t value, tk::UpDownDirection) {
    asked.push_back(value);
    ok = allow;
  };
  spin.Step(tk::UpDownDirection::Up);
  spin.Step(tk::UpDownDirection::Up);  // 13 is outside: refused before the event
  EXPECT_EQ(spin.Position(), 12);
  allow = false;
  spin.Step(tk::UpDownDirection::Down);  // the handler refuses
  EXPECT_EQ(spin.Position(), 12);
  allow = true;
  // The handler is still asked about a value set by the program, hence the 0 in `asked`, but the
  // range of 10 to 12 does not hold it back.
  spin.SetPosition(0);  // set by the program: no range test
  EXPECT_EQ(spin.Position(), 0);
  // From 0 a step down would give -1, further outside, and is refused without asking. A step up
  // gives 1, which is outside as well but nearer to the range, so it is asked about and taken.
  spin.Step(tk::UpDownDirection::Down);
  spin.Step(tk::UpDownDirection::Up);  // back towards the range
  EXPECT_EQ(spin.Position(), 1);
  EXPECT_EQ(asked, (std::vector<int>{12, 11, 0, 1}));
}

TEST(VirtualKeys, SdlKeysMapToTheCodesTheGameExpects) {
  // Letters map to their capital's code whatever the shift state, both Enter keys share 13, and
  // keypad digits have codes apart from those of the top row: 97 against 49 for the 1. A key
  // without a code, here F13, gives 0.
  const std::vector<std::pair<SDL_Keycode, uint16_t>> table = {
      {SDLK_ESCAPE, 27},   {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_a, 'A'},   {SDLK_n, 78},
      {SDLK_s, 83},        {SDLK_l, 76},      {SDLK_q, 81},        {SDLK_w, 87},    {SDLK_e, 69},
      {SDLK_1, 49},        {SDLK_9, 57},      {SDLK_0, 48},        {SDLK_KP_1, 97}, {SDLK_KP_0, 96},
      {SDLK_BACKSPACE, 8}, {SDLK_F13, 0}};
  for (auto [sdl, code] : table) EXPECT_EQ(tk::VirtualKeyFromSdl(sdl), code) << SDL_GetKeyName(sdl);
}

}  // namespace

namespace {

TEST(CanvasPixels, AKeyedPictureCanBeReadAfterItWasDrawn) {
  tk::Bitmap picture, target;
  picture.SetSize(4, 4);
  target.SetSize(8, 8);
  picture.GetCanvas().Brush.Colour = tk::clKeyGreen;
  picture.GetCanvas().FillRect(tk::Rect{0, 0, 4, 4});
  picture.GetCanvas().Brush.Colour = tk::Color{200, 10, 20};
  // Right and bottom edges are exclusive, so this fills the four pixels from (1, 1) to (2, 2) and
  // leaves a border of the key colour one pixel wide.
  picture.GetCanvas().FillRect(tk::Rect{1, 1, 3, 3});
  picture.SetTransparent(true);
  // Drawn at (2, 2), the picture's pixel (1, 1) lands on (3, 3) and its keyed corner (0, 0) on (2,
  // 2), which are the two points looked at in the target.
  target.GetCanvas().Draw(2, 2, picture);  // encodes the key
  EXPECT_EQ(picture.GetCanvas().Pixel(1, 1), (tk::Color{200, 10, 20}));
  EXPECT_EQ(picture.GetCanvas().Pixel(0, 0), tk::clKeyGreen);
  EXPECT_EQ(target.GetCanvas().Pixel(3, 3), (tk::Color{200, 10, 20}));
  EXPECT_EQ(target.GetCanvas().Pixel(2, 2), tk::clBlack);  // the key left the target as it was
}

// A picture read later is checked at once like any other, and drawn the same when first used; if its
// file went away in between, that first use names it.
TEST(CanvasPixels, APictureReadLaterIsCheckedNowAndDrawnTheSame) {
  const std::string path = ::testing::TempDir() + "later.bmp";
  tk::Bitmap source;
  source.SetSize(6, 5);
  source.GetCanvas().Brush.Colour = tk::Color{10, 120, 230};
  source.GetCanvas().FillRect(tk::Rect{0, 0, 6, 5});
  source.GetCanvas().Brush.Colour = tk::clKeyGreen;
  source.GetCanvas().FillRect(tk::Rect{2, 2, 4, 4});
  ASSERT_TRUE(source.SaveToFile(path));

  // The file is 6 by 5, so asking for 7 by 5 must throw in this call and not wait for the first
  // draw.
  EXPECT_THROW(tk::Bitmap().LoadFromFileLater(path, tk::Point{7, 5}), tk::Error) << "wrong size, now";
  EXPECT_THROW(tk::Bitmap().LoadFromFileLater(path + ".missing"), tk::Error) << "missing, now";

  tk::Bitmap later, target;
  later.LoadFromFileLater(path, tk::Point{6, 5});
  later.SetTransparent(true);
  // The size must be known before anything has been drawn from the picture, since a caller may lay
  // things out with it.
  EXPECT_FALSE(later.Empty());
  EXPECT_EQ(later.Width(), 6);
  EXPECT_EQ(later.Height(), 5);
  target.SetSize(6, 5);
  target.GetCanvas().Draw(0, 0, later);
  EXPECT_EQ(target.GetCanvas().Pixel(0, 0), (tk::Color{10, 120, 230}));
  EXPECT_EQ(target.GetCanvas().Pixel(2, 2), tk::clBlack) << "the key colour is left out";

  tk::Bitmap gone;
  // Loading succeeds while the file is still there. Removing it afterwards leaves the first Draw
  // as the moment of failure, and the error must carry the path so that a player can tell which
  // file is lost.
  gone.LoadFromFileLater(path, tk::Point{6, 5});
  std::remove(path.c_str());
  try {
    target.GetCanvas().Draw(0, 0, gone);
    ADD_FAILURE() << "no error for a picture whose file went away";
  } catch (const tk::Error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// A message wider than the screen is wrapped inside its box: nothing is drawn at the screen's
// edges, and the box grows to hold the lines.
TEST(MessageBoxText, ALongMessageIsWrappedWithinItsBox) {
  const tk::Color background{255, 0, 255};
  // The height goes out through a reference because gtest's ASSERT macros return without a value
  // and so need a function returning void.
  auto paint = [&](const std::string& text, int& boxHeight) {
    tk::Bitmap screen;
    screen.SetSize(1024, 768);
    screen.GetCanvas().Brush.Colour = background;
    screen.GetCanvas().FillRect(tk::Rect{0, 0, 1024, 768});
    tk::MessageBoxModal box(text, "Error", tk::Buttons::Ok);
    box.Paint(screen.GetCanvas(), 1024, 768);
    for (int y = 0; y < 768; ++y)
      for (int x : {0, 5, 9, 1021}) ASSERT_EQ(screen.GetCanvas().Pixel(x, y), background) << x << "," << y;
    boxHeight = 0;
    // Counts the pixels of the middle column that are no longer background. The box is centred and
    // covers that column from top to bottom, so the count is its height.
    for (int y = 0; y < 768; ++y) boxHeight += screen.GetCanvas().Pixel(512, y) != background;
  };
  int shortHeight = 0, longHeight = 0;
  paint("Level data could not be loaded.", shortHeight);
  paint("The picture \"/home/player/games/" + std::string(90, 'x') +
            "/Grafik/Hintergrund0.bmp\" is damaged or not a bitmap.",
        longHeight);
  EXPECT_GE(longHeight, shortHeight + 2 * 24) << "three lines or more";
}

}  // namespace

namespace {

// Boxes shown for real, fed the given input; the window closes once it runs out.
struct FedBackend : tk::HeadlessBackend {
  std::vector<tk::Event> input;
  size_t next = 0;
  // Ignores the deadline and always delivers something. When the input is used up it sends Quit,
  // so a box that did not close on its input still ends instead of waiting forever.
  bool WaitEvent(tk::Event& event, tk::Millis) override {
    if (next < input.size()) {
      event = input[next++];
    } else {
      event = {};
      event.Type = tk::Event::Kind::Quit;
    }
    return true;
  }
  // No ready answer means that the application has to show the box and run it on the events from
  // WaitEvent.
  std::optional<tk::ModalAnswer> Answer(const tk::ModalRequest&) override { return std::nullopt; }
};

tk::Event Key(uint16_t key) {
  tk::Event e;
  e.Type = tk::Event::Kind::KeyDown;
  e.Key = key;
  return e;
}
tk::Event Pad(uint8_t button) {
  tk::Event e;
  e.Type = tk::Event::Kind::PadButton;
  e.Pad = button;
  e.Down = true;
  return e;
}

// A choice between two named buttons: keys and a pad reach both and Cancel; Esc, B and a closed
// window back out; Y and N, which answer a Yes/No question, do nothing here.
TEST(ChoiceBox, KeysAndThePadReachEveryButton) {
  using R = tk::ModalResult;
  // Without an earlier move no button is lit, and Enter takes the first. The first Tab or Right
  // only lights that button, so the second needs two moves and Cancel three.
  const struct {
    const char* name;
    std::vector<tk::Event> input;
    R answer;
  } cases[] = {
      {"Enter: the first", {Key(tk::vk::Return)}, R::Yes},
      {"Tab Tab Enter: the second", {Key(tk::vk::Tab), Key(tk::vk::Tab), Key(tk::vk::Return)}, R::No},
      {"Right x3 Enter: Cancel",
       {Key(tk::vk::Right), Key(tk::vk::Right), Key(tk::vk::Right), Key(tk::vk::Return)},
       R::Cancel},
      {"Esc", {Key(tk::vk::Escape)}, R::Cancel},
      {"Y and N ignored, then Esc", {Key('Y'), Key('N'), Key(tk::vk::Escape)}, R::Cancel},
      {"pad A: the first", {Pad(tk::pad::A)}, R::Yes},
      {"pad right right A: the second",
       {Pad(tk::pad::DpadRight), Pad(tk::pad::DpadRight), Pad(tk::pad::A)},
       R::No},
      {"pad B", {Pad(tk::pad::B)}, R::Cancel},
      {"window closed", {}, R::Cancel},
  };
  // A new backend and application for each case keep unread input or a closed window from leaking
  // into the next one.
  for (const auto& c : cases) {
    FedBackend backend;
    backend.input = c.input;
    tk::Application app{backend};
    RecordingForm form{app};
    app.SetMainForm(&form);
    EXPECT_EQ(app.Choose("Host through the broker?", "Host a game", "Through the broker", "Direct"), c.answer)
        << c.name;
  }
}

// The named buttons are clicked where they are drawn: across the box from left to right each answer
// is met once, in order.
TEST(ChoiceBox, EachButtonAnswersItsClick) {
  tk::Bitmap screen;
  screen.SetSize(1024, 768);
  auto fresh = [&] {
    auto box = std::make_unique<tk::MessageBoxModal>(
        "Host through the broker?", "Host a game", tk::Buttons::Choice, false, tk::BoxPicture{},
        tk::BoxButton{}, false, std::vector<std::string>{"Through the broker", "Direct"});
    // Painting lays out the buttons, so it has to come before the first click on a new box.
    box->Paint(screen.GetCanvas(), 1024, 768);
    return box;
  };
  auto box = fresh();
  std::vector<tk::ModalResult> met;
  for (int x = 0; x < 1024; x += 4) {
    for (int y = 0; y < 768; y += 4) {
      tk::Event click;
      click.Type = tk::Event::Kind::MouseDown;
      click.Button = tk::MouseButton::Left;
      click.X = x;
      click.Y = y;
      box->HandleEvent(click);  // a click beside the buttons leaves the box open
      if (box->Done()) {
        // Neighbouring columns hit the same button many times, so an answer is noted only when it
        // differs from the last. A button met again after another one would show up as an extra
        // entry.
        if (met.empty() || met.back() != box->Result()) met.push_back(box->Result());
        // A box that is done has given its answer, so the sweep goes on with a new one at the next
        // column.
        box = fresh();
        break;
      }
    }
  }
  EXPECT_EQ(met, (std::vector<tk::ModalResult>{tk::ModalResult::Yes, tk::ModalResult::No,
                                               tk::ModalResult::Cancel}));
}

}  // namespace
