#include <algorithm>

#include "toolkit/controls.h"
#include "toolkit/bitmap.h"
#include "toolkit/ui_style.h"

namespace tk {

bool SpinControl::Change(int value, UpDownDirection direction) {
  bool allow = true;
  if (OnChangingEx) OnChangingEx(allow, int16_t(value), direction);
  if (allow) position_ = value;
  return allow;
}

void SpinControl::SetPosition(int value) {
  if (value == position_) return;
  Change(value, UpDownDirection::None);
}

void SpinControl::Step(UpDownDirection direction) {
  const int next = position_ + (direction == UpDownDirection::Up ? 1 : -1);
  // A value already outside the range may still step back towards it.
  if (direction == UpDownDirection::Up && next > Max) return;
  if (direction == UpDownDirection::Down && next < Min) return;
  Change(next, direction);
}

bool SpinControl::MouseDown(const Event& event) {
  if (event.Button != MouseButton::Left) return true;  // the control swallows other buttons
  Step(event.Y < Top + Height / 2 ? UpDownDirection::Up : UpDownDirection::Down);
  return true;
}

void SpinControl::Paint(Canvas& canvas) {
  const int half = Height / 2;
  const Rect up{Left, Top, Left + Width, Top + half};
  const Rect down{Left, Top + half, Left + Width, Top + Height};
  for (const Rect& r : {up, down}) style::Panel(canvas, Rect{r.Left, r.Top, r.Right, r.Bottom}, style::kButton);
  // Triangles built row by row: crisp at any size.
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = style::kText;
  const int cx = Left + Width / 2;
  const int rows = std::max(2, half / 3);
  for (int i = 0; i < rows; ++i) {
    const int yUp = up.Top + (half - rows) / 2 + i;
    canvas.FillRect(Rect{cx - i, yUp, cx + i + 1, yUp + 1});
    const int yDown = down.Top + (half - rows) / 2 + (rows - 1 - i);
    canvas.FillRect(Rect{cx - i, yDown, cx + i + 1, yDown + 1});
  }
}

}  // namespace tk
