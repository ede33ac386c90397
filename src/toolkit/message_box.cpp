/*
 * Builds a row of buttons, each with the result it stands for, and ends once one of them is
 * picked. Paint computes the layout anew each time and stores every button's rectangle, which
 * HandleEvent then tests clicks against, so the pointer works on the layout last painted. The
 * pointer and the keys share one highlight, while the choice made by keys is also kept apart, for
 * boxes where Enter must not follow the pointer.
 */
#include "toolkit/message_box.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "i18n/tr.h"
#include "toolkit/types.h"
#include "toolkit/ui_style.h"

namespace tk {

MessageBoxModal::MessageBoxModal(std::string text, std::string caption, Buttons buttons, bool enterAnswersNo,
                                 BoxPicture picture, BoxButton extra, bool keyFocus,
                                 std::vector<std::string> choices)
    : text_(std::move(text)), caption_(std::move(caption)), picture_(std::move(picture)) {
  if (buttons == Buttons::Choice) {
    // Exactly two texts are needed: missing ones become empty labels and surplus ones are dropped.
    choices.resize(2);
    buttons_ = {{std::move(choices[0]), ModalResult::Yes, {}},
                {std::move(choices[1]), ModalResult::No, {}},
                {Tr("Cancel"), ModalResult::Cancel, {}}};
  } else if (buttons == Buttons::YesNo) {
    buttons_ = {{Tr("Yes"), ModalResult::Yes, {}}, {Tr("No"), ModalResult::No, {}}};
    if (enterAnswersNo) defaultButton_ = 1;
  } else {
    buttons_ = {{Tr("OK"), ModalResult::Ok, {}}};
  }
  // Counted before the extra button joins, so Esc, the Y and N keys and the centred row ignore it.
  own_ = buttons_.size();
  // Without a label there is no extra button, and its key stays 0, which HandleEvent takes as
  // none.
  if (!extra.Label.empty()) {
    buttons_.push_back({std::move(extra.Label), ModalResult::Extra, {}});
    extraKey_ = extra.Key;
  }
  // Otherwise both stay -1, and the first Tab lands on button 0.
  if (keyFocus) hover_ = keyChoice_ = defaultButton_;
}

void MessageBoxModal::Paint(Canvas& canvas, int screenWidth, int screenHeight) {
  canvas.Font.Name = style::kFace;
  canvas.Font.Size = 24;
  // Never below 420, the lower bound of the clamp further down, which needs its bounds in order.
  const int widest = std::max(420, screenWidth - 20);
  int textWidth = canvas.TextWidth(text_);
  std::vector<std::string> lines{text_};
  // The 80 is a margin of 40 on each side. On a screen 1024 wide, widest is 1004, so text over 924
  // is wrapped.
  if (textWidth + 80 > widest) {
    lines = style::WrapText(canvas, text_, widest - 80);
    textWidth = 0;
    for (const std::string& line : lines) textWidth = std::max(textWidth, canvas.TextWidth(line));
  }
  const int lineHeight = std::max(canvas.TextHeight(text_), 24);
  const int textHeight = lineHeight * int(lines.size());
  // A picture under the text (the results under "Game over") widens and deepens the box.
  const bool picture = picture_.Paint && picture_.Width > 0 && picture_.Height > 0;
  // The limits leave room for the box around the picture. On 1024 x 768 it gets at most 964 x 568;
  // with one text line of 24 the box is then 48 + 24 + 40 + 64 + 588 = 764 high.
  const int pictureWidth = picture ? std::min(picture_.Width, screenWidth - 60) : 0;
  const int pictureHeight = picture ? std::min(picture_.Height, screenHeight - 200) : 0;
  // A named button longer than the usual width grows to hold its text (Yes, No and OK never do).
  const int buttonWidth = 120, buttonHeight = 44, gap = 28;
  std::vector<int> widths;
  // Starts one gap short because each button adds a gap but the last needs none: two of 120 give
  // -28 + 148 + 148 = 268.
  int total = -gap;
  for (size_t i = 0; i < own_; ++i) {
    widths.push_back(std::max(buttonWidth, canvas.TextWidth(buttons_[i].Label) + 32));
    total += widths.back() + gap;
  }
  const int width = std::clamp(std::max({textWidth, pictureWidth, total}) + 80, 420, widest);
  const int height = 48 + textHeight + 40 + 64 + (picture ? pictureHeight + 20 : 0);
  const int left = screenWidth / 2 - width / 2;
  const int top = screenHeight / 2 - height / 2;
  style::Shadow(canvas, Rect{left, top, left + width, top + height});
  style::Panel(canvas, Rect{left, top, left + width, top + height});
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = style::kPanelLight;
  canvas.FillRect(Rect{left + 3, top + 3, left + width - 3, top + 42});
  style::Text(canvas, left + 16, top + 8, caption_, 24, style::kBorder);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineWidth = lines.size() == 1 ? textWidth : canvas.TextWidth(lines[i]);
    style::Text(canvas, left + width / 2 - lineWidth / 2, top + 60 + int(i) * lineHeight, lines[i], 24);
  }
  if (picture) {
    const int pictureLeft = left + width / 2 - pictureWidth / 2, pictureTop = top + 60 + textHeight + 20;
    picture_.Paint(canvas,
                   Rect{pictureLeft, pictureTop, pictureLeft + pictureWidth, pictureTop + pictureHeight});
  }

  int x = left + width / 2 - total / 2;
  const int y = top + height - buttonHeight - 18;
  for (size_t i = 0; i < own_; ++i) {
    // Kept for HandleEvent's hit test, so drawing and clicking use the same rectangle.
    buttons_[i].Area = Rect{x, y, x + widths[i], y + buttonHeight};
    style::Button(canvas, buttons_[i].Area, buttons_[i].Label, int(i) == hover_);
    x += widths[i] + gap;
  }
  // An extra button sits at the right edge: the box's own stay where they always were.
  if (buttons_.size() > own_) {
    const int extraX = left + width - buttonWidth - 18;
    buttons_[own_].Area = Rect{extraX, y, extraX + buttonWidth, y + buttonHeight};
    style::Button(canvas, buttons_[own_].Area, buttons_[own_].Label, int(own_) == hover_);
  }
}

void MessageBoxModal::HandleEvent(const Event& event) {
  auto hit = [&](int x, int y) {
    for (size_t i = 0; i < buttons_.size(); ++i) {
      if (buttons_[i].Area.Contains(x, y)) return int(i);
    }
    return -1;
  };
  switch (event.Type) {
    case Event::Kind::MouseMove:
      // Becomes -1 off the buttons. keyChoice_ is left alone, so moving the pointer does not undo
      // a choice made by key.
      hover_ = hit(event.X, event.Y);
      break;
    case Event::Kind::MouseDown:
      if (event.Button == MouseButton::Left) {
        // A click beside the buttons changes nothing and the box stays open.
        if (int i = hit(event.X, event.Y); i >= 0) result_ = buttons_[i].Result;
      }
      break;
    case Event::Kind::KeyDown:
      if (event.Key == vk::Return || event.Key == vk::Space) {
        // A pointer that happens to rest on Yes does not make Enter lose work.
        const int chosen = defaultButton_ == 0 ? hover_ : keyChoice_;
        // With No as the default and the pointer on Yes, hover_ is 0 but keyChoice_ is -1, so No
        // is answered. Yes needs to have been reached by key first.
        result_ = buttons_[chosen >= 0 ? chosen : defaultButton_].Result;
      } else if (extraKey_ != 0 && event.Key == extraKey_) {
        result_ = ModalResult::Extra;
      } else if (own_ == 2 && (event.Key == 'Y' || event.Key == 'N')) {
        // Only the Yes/No box has two buttons of its own; OK has one and Choice three. An extra
        // button's key is tested earlier and wins over these.
        result_ = event.Key == 'Y' ? ModalResult::Yes : ModalResult::No;
      } else if (event.Key == vk::Escape) {
        result_ = buttons_[own_ - 1].Result;  // No, Cancel, or OK when it is the only button
      } else if (event.Key == vk::Left || event.Key == vk::Right || event.Key == vk::Tab) {
        // Steps on from whatever is highlighted, even by the pointer, and wraps after the last
        // button, the extra one included.
        hover_ = keyChoice_ = (hover_ + 1) % int(buttons_.size());
      }
      break;
    default:
      break;
  }
}

}  // namespace tk
