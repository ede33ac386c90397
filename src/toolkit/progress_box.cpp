/*
 * Shows the share of work done, as reported by a callback, beside a Cancel button. Poll asks the
 * callback and keeps a whole percentage, which Paint draws. Paint also stores the button's
 * rectangle, and HandleEvent tests the pointer against it. Cancelling only sets a flag that ends
 * the box; the work itself is not stopped here.
 */
#include "toolkit/progress_box.h"

#include <algorithm>
#include <cmath>

#include "i18n/tr.h"
#include "toolkit/ui_style.h"

namespace tk {

bool ProgressBoxModal::Poll() {
  double done = percent_ / 100.0;
  // The end comes from the callback's return value, not from reaching 100 percent.
  if (poll_(done)) finished_ = true;
  // Rounded down, so 0.999 still shows 99; a share outside 0 to 1 is held to 0 or 100.
  const int percent = std::clamp(int(std::floor(done * 100)), 0, 100);
  // False means the figure shown has not changed, even when the work has just ended; Done tells
  // that.
  if (percent == percent_) return false;
  percent_ = percent;
  return true;
}

void ProgressBoxModal::Paint(Canvas& canvas, int screenWidth, int screenHeight) {
  canvas.Font.Name = style::kFace;
  canvas.Font.Size = style::kNormal;
  const int width = std::clamp(canvas.TextWidth(text_) + 80, 420, std::max(420, screenWidth - 20));
  const int height = 48 + 40 + 20 + 28 + 20 + 64;
  const int left = screenWidth / 2 - width / 2, top = screenHeight / 2 - height / 2;
  style::Shadow(canvas, Rect{left, top, left + width, top + height});
  style::Panel(canvas, Rect{left, top, left + width, top + height});
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = style::kPanelLight;
  canvas.FillRect(Rect{left + 3, top + 3, left + width - 3, top + 42});
  style::Text(canvas, left + 16, top + 8, caption_, style::kNormal, style::kBorder);
  style::Text(canvas, left + width / 2 - canvas.TextWidth(text_) / 2, top + 60, text_, style::kNormal);

  // The bar: its frame, the share done filled in, and the figure beside it.
  const Rect bar{left + 40, top + 108, left + width - 110, top + 136};
  canvas.Brush.Colour = style::kBorder;
  canvas.FillRect(bar);
  canvas.Brush.Colour = style::kPanel;
  canvas.FillRect(Rect{bar.Left + 2, bar.Top + 2, bar.Right - 2, bar.Bottom - 2});
  // The 6 is 3 pixels of frame and gap on each side. In a box 420 wide the bar is 270, so 50
  // percent fills 264 * 50 / 100 = 132.
  const int filled = (bar.Right - bar.Left - 6) * percent_ / 100;
  canvas.Brush.Colour = style::kButtonHover;
  if (filled > 0) canvas.FillRect(Rect{bar.Left + 3, bar.Top + 3, bar.Left + 3 + filled, bar.Bottom - 3});
  style::Text(canvas, bar.Right + 14, bar.Top, std::to_string(percent_) + " %", style::kNormal);

  const int buttonWidth = 120, buttonHeight = 44;
  const int x = left + width / 2 - buttonWidth / 2, y = top + height - buttonHeight - 18;
  // Kept for HandleEvent, which has no layout of its own.
  cancel_ = Rect{x, y, x + buttonWidth, y + buttonHeight};
  style::Button(canvas, cancel_, Tr("Cancel"), hover_);
}

void ProgressBoxModal::HandleEvent(const Event& event) {
  switch (event.Type) {
    case Event::Kind::MouseMove:
      hover_ = cancel_.Contains(event.X, event.Y);
      break;
    case Event::Kind::MouseDown:
      if (event.Button == MouseButton::Left && cancel_.Contains(event.X, event.Y)) cancelled_ = true;
      break;
    case Event::Kind::KeyDown:
      // Cancel is the box's only button: Esc, Enter and Space press it.
      if (event.Key == vk::Escape || event.Key == vk::Return || event.Key == vk::Space) cancelled_ = true;
      break;
    default:
      break;
  }
}

}  // namespace tk
