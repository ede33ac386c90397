// The spin control's two arrows: where a click counts as up or down, and what is drawn there.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/app.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/headless_backend.h"
#include "toolkit/ui_style.h"

namespace {

class SpinControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.SetMainForm(&form);
    form.SetBounds(0, 0, 320, 120);
    // Placed and sized like the editor's row control, away from the origin.
    spin.Left = 240;
    spin.Top = 50;
    spin.Width = 25;
    spin.Height = 33;
    spin.Min = 10;
    spin.Max = 100;
    spin.SetDesignPosition(50);
  }
  void Press(int x, int y, tk::MouseButton button = tk::MouseButton::Left) {
    tk::Event e;
    e.Type = tk::Event::Kind::MouseDown;
    e.X = x;
    e.Y = y;
    e.Button = button;
    app.Dispatch(e);
  }

  tk::HeadlessBackend backend;
  tk::Application app{backend};
  tk::Form form{app};
  tk::SpinControl spin{form};
};

TEST_F(SpinControlTest, UpperHalfStepsUpLowerHalfStepsDownOtherButtonsNothing) {
  std::vector<tk::UpDownDirection> asked;
  spin.OnChangingEx = [&](bool&, int16_t, tk::UpDownDirection d) { asked.push_back(d); };
  const struct {
    int x, y;
    int position;  // afterwards
  } presses[] = {{240, 50, 51}, {264, 65, 52}, {252, 66, 51}, {240, 82, 50}, {252, 58, 51}};
  for (const auto& p : presses) {
    Press(p.x, p.y);
    EXPECT_EQ(spin.Position(), p.position) << p.x << "," << p.y;
  }
  EXPECT_EQ(asked, (std::vector<tk::UpDownDirection>{tk::UpDownDirection::Up, tk::UpDownDirection::Up,
                                                     tk::UpDownDirection::Down, tk::UpDownDirection::Down,
                                                     tk::UpDownDirection::Up}));
  Press(252, 55, tk::MouseButton::Right);
  Press(252, 75, tk::MouseButton::Middle);
  EXPECT_EQ(spin.Position(), 51);
  EXPECT_EQ(asked.size(), 5u);
}

TEST_F(SpinControlTest, PaintsTwoFramedButtonsWithAnArrowInEach) {
  SDL_Surface* surface = app.ComposeFrame();
  ASSERT_NE(surface, nullptr);
  tk::Canvas canvas(surface);
  // Frames of both halves, button faces beside the arrows, the arrows' points and bases.
  EXPECT_EQ(canvas.Pixel(240, 50), tk::style::kBorder);
  EXPECT_EQ(canvas.Pixel(264, 82), tk::style::kBorder);
  EXPECT_EQ(canvas.Pixel(245, 58), tk::style::kButton);
  EXPECT_EQ(canvas.Pixel(245, 74), tk::style::kButton);
  int upTop = -1, downBottom = -1;
  for (int y = 50; y < 66; ++y)
    if (upTop < 0 && canvas.Pixel(252, y) == tk::style::kText) upTop = y;
  for (int y = 66; y < 83; ++y)
    if (canvas.Pixel(252, y) == tk::style::kText) downBottom = y;
  ASSERT_GT(upTop, 0) << "an up arrow in the upper half";
  ASSERT_GT(downBottom, 0) << "a down arrow in the lower half";
  // Pointing away from each other: wider at the base than at the point.
  auto width = [&](int y) {
    int w = 0;
    for (int x = 240; x < 265; ++x) w += canvas.Pixel(x, y) == tk::style::kText;
    return w;
  };
  EXPECT_LT(width(upTop), width(upTop + 3));
  EXPECT_LT(width(downBottom), width(downBottom - 3));
  // Nothing is drawn while the control is hidden.
  spin.Visible = false;
  tk::Canvas hidden(surface = app.ComposeFrame());
  EXPECT_NE(hidden.Pixel(240, 50), tk::style::kBorder);
}

}  // namespace

namespace {

class HeldSpinTest : public SpinControlTest {
 protected:
  void Release() {
    tk::Event e;
    e.Type = tk::Event::Kind::MouseUp;
    app.Dispatch(e);
  }
};

// Held: one step at once, the first repeat after the delay, then faster the longer it is held.
TEST_F(HeldSpinTest, AHeldArrowRepeatsFasterTheLongerItIsHeldAndTheWheelSteps) {
  spin.Max = 1000;
  Press(250, 55);
  EXPECT_EQ(spin.Position(), 51);
  app.AdvanceBy(399);
  EXPECT_EQ(spin.Position(), 51);
  app.AdvanceBy(1);
  EXPECT_EQ(spin.Position(), 52);
  app.AdvanceBy(1550);  // ticks at 450 .. 1950, one each
  EXPECT_EQ(spin.Position(), 83);
  app.AdvanceBy(2000);  // ticks at 2000 .. 3950, five each
  EXPECT_EQ(spin.Position(), 83 + 40 * 5);
  app.AdvanceBy(1000);  // ticks at 4000 .. 4950, twenty each
  EXPECT_EQ(spin.Position(), 283 + 20 * 20);
  app.AdvanceBy(1000);
  EXPECT_EQ(spin.Position(), 1000) << "a big step stops at the end of the range";
  Release();
  spin.SetDesignPosition(50);
  app.AdvanceBy(1000);
  EXPECT_EQ(spin.Position(), 50) << "released: no more steps";

  tk::Event move;
  move.Type = tk::Event::Kind::MouseMove;
  move.X = 250;
  move.Y = 60;
  app.Dispatch(move);
  tk::Event wheel;
  wheel.Type = tk::Event::Kind::MouseWheel;
  wheel.WheelDelta = 3;
  app.Dispatch(wheel);
  EXPECT_EQ(spin.Position(), 53);
  wheel.WheelDelta = -1;
  app.Dispatch(wheel);
  EXPECT_EQ(spin.Position(), 52);
}

}  // namespace
