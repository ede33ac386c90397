/*
 * Draws an up/down control and changes its number by click, hold or mouse wheel. A press takes one
 * step at once and starts the repeat timer, whose callback steps on by growing amounts until the
 * button is released. Clicks, repeats and wheel turns all pass through StepBy, which applies the
 * range, and then through Change, where a handler can refuse the new value.
 */
#include <algorithm>
#include <cstdlib>

#include "toolkit/app.h"
#include "toolkit/bitmap.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "toolkit/ui_style.h"

namespace tk {

SpinControl::SpinControl(Form& owner) : Control(owner), repeat_(owner.App(), kRepeatDelay, false) {
  repeat_.OnTimer = [this] { Repeat(); };
}

bool SpinControl::Change(int value, UpDownDirection direction) {
  bool allow = true;
  if (OnChangingEx) OnChangingEx(allow, int16_t(value), direction);
  if (allow) position_ = value;
  return allow;
}

// Min and Max are not applied here, so the position can come to stand outside the range that
// StepBy works with.
void SpinControl::SetPosition(int value) {
  if (value == position_) return;
  Change(value, UpDownDirection::None);
}

void SpinControl::Step(UpDownDirection direction) {
  StepBy(direction, 1);
}

// With Max 10, a step of 5 from 8 first gives 13 and is cut to 10; from 10 it stays above Max and
// is refused.
void SpinControl::StepBy(UpDownDirection direction, int amount) {
  const bool up = direction == UpDownDirection::Up;
  int next = position_ + (up ? amount : -amount);
  // A value already outside the range may still step back towards it; a big
  // step stops at the end of the range, a step from the end is refused.
  if (up && next > Max) next = std::max(position_ + 1, Max);
  if (!up && next < Min) next = std::min(position_ - 1, Min);
  if (up && next > Max) return;
  if (!up && next < Min) return;
  Change(next, direction);
}

bool SpinControl::MouseDown(const Event& event) {
  if (event.Button != MouseButton::Left) return true;  // the control swallows other buttons
  held_ = event.Y < Top + Height / 2 ? UpDownDirection::Up : UpDownDirection::Down;
  heldSince_ = owner_.App().Now();
  Step(held_);
  repeat_.SetInterval(kRepeatDelay);
  repeat_.SetEnabled(true);
  return true;
}

void SpinControl::MouseUp(const Event&) {
  held_ = UpDownDirection::None;
  repeat_.SetEnabled(false);
}

void SpinControl::Repeat() {
  if (held_ == UpDownDirection::None) {
    repeat_.SetEnabled(false);
    return;
  }
  // The first repeat comes after the longer start delay; from then on the timer runs at the repeat
  // interval.
  if (repeat_.Interval() != kRepeatInterval) repeat_.SetInterval(kRepeatInterval);
  const Millis heldFor = owner_.App().Now() - heldSince_;
  int amount = 1;
  // The last entry whose time has passed wins, so the table has to run from short holds to long
  // ones.
  for (const Acceleration& a : kAccelerations) {
    if (heldFor >= a.heldFor) amount = a.step;
  }
  StepBy(held_, amount);
}

bool SpinControl::MouseWheel(const Event& event) {
  if (event.WheelDelta == 0) return false;
  const UpDownDirection direction = event.WheelDelta > 0 ? UpDownDirection::Up : UpDownDirection::Down;
  for (int i = 0; i < std::abs(event.WheelDelta); ++i) Step(direction);
  return true;
}

void SpinControl::Paint(Canvas& canvas) {
  const int half = Height / 2;
  const Rect up{Left, Top, Left + Width, Top + half};
  const Rect down{Left, Top + half, Left + Width, Top + Height};
  for (const Rect& r : {up, down})
    style::Panel(canvas, Rect{r.Left, r.Top, r.Right, r.Bottom}, style::kButton);
  // Triangles built row by row: crisp at any size.
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = style::kText;
  const int cx = Left + Width / 2;
  const int rows = std::max(2, half / 3);
  // Row i is 2i + 1 pixels wide: 1, 3, 5 and so on. The lower arrow fills its rows from the bottom
  // up, which turns it over.
  for (int i = 0; i < rows; ++i) {
    const int yUp = up.Top + (half - rows) / 2 + i;
    canvas.FillRect(Rect{cx - i, yUp, cx + i + 1, yUp + 1});
    const int yDown = down.Top + (half - rows) / 2 + (rows - 1 - i);
    canvas.FillRect(Rect{cx - i, yDown, cx + i + 1, yDown + 1});
  }
}

}  // namespace tk
