// The viewer's keys and clicks: play and pause, a command or a turn at a
// time, the round bar, speed, and a new game from the position on show.
#include <algorithm>

#include "shell/form.h"

namespace {

constexpr uint16_t kKeyB = 'B', kKeyP = 'P';

// The position a point on the round bar stands for: the start of that round.
size_t BarPosition(const review::Replay& r, const tk::Rect& bar, int x) {
  const int rounds = std::max<int>(1, r.LastRound());
  const int clamped = std::clamp(x - bar.Left, 0, bar.Width() - 1);
  const int round = 1 + clamped * rounds / std::max(1, bar.Width());
  return r.RoundStart(uint16_t(round));
}

}  // namespace

bool TForm1::ViewerKey(uint16_t Key, tk::ShiftState Shift) {
  if (Shift.Ctrl || Shift.Alt) return false;
  review::Replay& r = *Viewer->Replay;
  const size_t at = r.Position();
  switch (Key) {
    case tk::vk::Escape:
      LeaveViewer();
      return true;
    case tk::vk::Space:
      Viewer->Playing = !Viewer->Playing && at < r.Size();
      break;
    case tk::vk::Left:
      if (at > 0) ViewerShow(at - 1);
      break;
    case tk::vk::Right:
      if (at < r.Size()) ViewerShow(at + 1);
      break;
    case tk::vk::Up:
    case tk::vk::Prior:
      if (at > 0) ViewerShow(r.TurnStartBefore(at - 1));
      break;
    case tk::vk::Down:
    case tk::vk::Next:
      ViewerShow(r.TurnStartAfter(at));
      break;
    case tk::vk::Home:
      ViewerShow(0);
      break;
    case tk::vk::End:
      ViewerShow(r.Size());
      break;
    case tk::vk::Add:
    case tk::vk::OemPlus:
      Viewer->Speed = std::min(Viewer->Speed + 1, kViewerSpeedCount - 1);
      break;
    case tk::vk::Subtract:
    case tk::vk::OemMinus:
      Viewer->Speed = std::max(Viewer->Speed - 1, 0);
      break;
    case kKeyB:
      Viewer->ShowBetter = !Viewer->ShowBetter;
      MarkBetterTurn();
      break;
    case kKeyP:
      PlayFromHere();
      return true;
    default:
      MarkBetterTurn();  // any other key leaves the marks as they were
      return false;
  }
  return true;
}

void TForm1::ViewerMouseMove(int X, int Y, tk::ShiftState Shift) {
  const viewer::Layout l = viewer::LayoutFor(ScreenWidth(), ScreenHeight());
  MapMouseMove(X, Y);
  // On the strip the view stays where it is.
  if (l.Strip.Contains(X, Y)) Game.MapMouseY = uint16_t(kRowPitch * 2);
  if (Viewer->Dragging) {
    if (!Shift.Left) {
      Viewer->Dragging = false;
    } else {
      ViewerShow(BarPosition(*Viewer->Replay, l.Bar, X));
    }
  }
}

void TForm1::ViewerMouseDown(tk::MouseButton Button, int X, int Y) {
  MarkBetterTurn();
  if (Button != tk::MouseButton::Left) return;
  const viewer::Layout l = viewer::LayoutFor(ScreenWidth(), ScreenHeight());
  review::Replay& r = *Viewer->Replay;
  if (l.Bar.Contains(X, Y)) {
    Viewer->Dragging = true;
    Viewer->Playing = false;
    ViewerShow(BarPosition(r, l.Bar, X));
    return;
  }
  // The buttons do what their keys do.
  static constexpr uint16_t keys[8] = {tk::vk::Home,  tk::vk::Up,   tk::vk::Left, tk::vk::Space,
                                       tk::vk::Right, tk::vk::Down, tk::vk::End,  kKeyP};
  for (int i = 0; i < 8; ++i) {
    if (l.Buttons[i].Contains(X, Y)) {
      ViewerKey(keys[i], tk::ShiftState{});
      return;
    }
  }
}
