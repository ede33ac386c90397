// A backend without a window: a virtual clock that only moves when told, no
// input of its own, and modal questions answered by a callback.
#pragma once
#include <functional>

#include "toolkit/backend.h"

namespace tk {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(Point screen = {1024, 768}) : screen_(screen) {}
  Millis Now() override { return now_; }
  bool VirtualClock() const override { return true; }
  bool WaitEvent(Event&, Millis) override { return false; }
  void SetNow(Millis now) override { now_ = now; }
  Point ScreenSize() override { return screen_; }
  bool ChangeDisplayMode(int width, int height) override {
    if (!displayQueryWorks) return false;
    screen_ = Point{width, height};
    return true;
  }
  void Present(SDL_Surface*) override { ++presents; }
  std::optional<ModalAnswer> Answer(const ModalRequest& request) override {
    if (!OnModal) {
      if (request.Type != ModalRequest::Kind::MessageBox) return ModalAnswer{ModalResult::Cancel, {}, 0};
      return ModalAnswer{ClosedAnswer(request.ButtonSet), {}, 0};
    }
    return OnModal(request);
  }
  bool AudioAllowed() const override { return false; }
  std::string ClipboardText() override { return Clipboard; }
  void SetClipboardText(const std::string& text) override { Clipboard = text; }

  // Answers every box and dialog; without it boxes get No or OK and dialogs are cancelled.
  std::function<ModalAnswer(const ModalRequest&)> OnModal;
  // Pretend the desktop cannot be queried, so the screen keeps its size.
  bool displayQueryWorks = true;
  int presents = 0;
  std::string Clipboard;

 private:
  Point screen_;
  Millis now_ = 0;
};

}  // namespace tk
