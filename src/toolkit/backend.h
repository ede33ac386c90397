// What a platform must provide to the toolkit: a clock, input, a screen and a
// place to show frames. The SDL window backend and the headless backend for
// tests and the script driver both implement it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "toolkit/event.h"
#include "toolkit/types.h"

struct SDL_Surface;

namespace tk {

// Extra: the box's added button (a message box may carry one beside its own).
enum class ModalResult { None, Ok, Cancel, Yes, No, Extra };
// Choice: the buttons the request names (`Choices`: the first answers Yes, the second No), then
// Cancel, which Esc answers.
enum class Buttons { Ok, YesNo, Choice };

// What a box answers when it is closed without a button: No, Cancel, or OK when that is all it has.
inline ModalResult ClosedAnswer(Buttons buttons) {
  return buttons == Buttons::YesNo    ? ModalResult::No
         : buttons == Buttons::Choice ? ModalResult::Cancel
                                      : ModalResult::Ok;
}

// A modal question the application is about to show.
struct ModalRequest {
  enum class Kind { MessageBox, OpenDialog, SaveDialog } Type = Kind::MessageBox;
  std::string Text;     // message box text
  std::string Caption;  // message box caption, or dialog title
  Buttons ButtonSet = Buttons::Ok;
  std::string ExtraButton;           // message box: the added button's text, if it has one
  std::vector<std::string> Choices;  // message box with Buttons::Choice: the named buttons' texts
  std::string InitialDir;            // dialogs
  std::string DefaultExt;            // dialogs, e.g. "gjl"
  bool KeyFocus = false;             // message box: opened with the focus shown on its default button
};

// A scripted answer: for a box the button, for a dialog the chosen path (or
// Cancel). `HoldMs` keeps the box open that long on the virtual clock, firing
// every timer that falls due meanwhile.
struct ModalAnswer {
  ModalResult Result = ModalResult::Ok;
  std::string Path;
  Millis HoldMs = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Millis Now() = 0;
  // True for a clock that only moves when told to (tests, script driver).
  virtual bool VirtualClock() const = 0;
  // Waits for an input event until `deadline`; false when none came.
  virtual bool WaitEvent(Event& event, Millis deadline) = 0;
  // Headless only: moves the virtual clock.
  virtual void SetNow(Millis) {}
  // The screen the game lays itself out for.
  virtual Point ScreenSize() = 0;
  // Asks for a screen of this size; false when the desktop cannot be queried.
  virtual bool ChangeDisplayMode(int width, int height) = 0;
  // Full screen, or a resizable window that shows the same frame letterboxed.
  virtual void SetFullscreen(bool on) { fullscreen_ = on; }
  bool Fullscreen() const { return fullscreen_; }
  // Sharp: the frame scaled by nearest neighbour, by a whole factor where the
  // window is large enough; smooth: filtered to fill the window.
  virtual void SetSharpScaling(bool on) { sharp_ = on; }
  bool SharpScaling() const { return sharp_; }
  virtual void Present(SDL_Surface* frame) = 0;
  // Answers a modal question without drawing it, or nullopt to run it on screen.
  virtual std::optional<ModalAnswer> Answer(const ModalRequest&) { return std::nullopt; }
  // The text on the system clipboard ("" when there is none).
  virtual std::string ClipboardText() { return {}; }
  virtual void SetClipboardText(const std::string&) {}
  // Whether music may open an audio device.
  virtual bool AudioAllowed() const { return true; }

 protected:
  bool fullscreen_ = true;
  bool sharp_ = true;
};

}  // namespace tk
