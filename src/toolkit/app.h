// The application: one thread, one event loop, timers fired in declaration
// order, and modal boxes and dialogs that keep every timer running.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/bitmap.h"
#include "toolkit/event.h"

struct SDL_Surface;

namespace tk {

class Control;
class Form;
class Timer;
class FileDialog;

// A picture a message box shows under its text: its size, and what draws it
// into the area it is given.
// A button a message box carries beside its own, at its right edge, with a
// key of its own; it answers ModalResult::Extra. Esc and Enter keep their answers.
struct BoxButton {
  std::string Label;
  uint16_t Key = 0;
};

struct BoxPicture {
  int Width = 0, Height = 0;
  std::function<void(Canvas& canvas, const Rect& area)> Paint;
};

// Something drawn over the form that takes all input while it is open.
class Modal {
 public:
  virtual ~Modal() = default;
  virtual void Paint(Canvas& canvas, int screenWidth, int screenHeight) = 0;
  virtual void HandleEvent(const Event& event) = 0;
  virtual bool Done() const = 0;
  // True while letters typed go into a text field of the modal.
  virtual bool TakesText() const { return false; }
  // Asked every PollMs (when above 0) while the modal is open, even with no input: true when
  // what it shows changed (a box showing the progress of work on another thread).
  virtual int PollMs() const { return 0; }
  virtual bool Poll() { return false; }
};

class Application {
 public:
  explicit Application(Backend& backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  Backend& GetBackend() { return backend_; }
  Millis Now() { return backend_.Now(); }
  Point ScreenSize() { return backend_.ScreenSize(); }

  void SetMainForm(Form* form) { mainForm_ = form; }
  Form* MainForm() const { return mainForm_; }

  // Runs the event loop until Terminate.
  void Run();
  void Terminate() { terminated_ = true; }
  // Disables every timer: nothing more is drawn or played (a picture failed to load mid-game).
  void StopAllTimers();
  bool Terminated() const { return terminated_; }

  // Delivers one input event: to the open modal, else to a control under a
  // press, else to the main form's handlers.
  void Dispatch(const Event& event);
  // Virtual clock: moves time forward by `ms`, firing every timer as it falls due.
  void AdvanceBy(Millis ms);
  // Fires every timer due at the backend's current time.
  void FireDueTimers();

  // Keys that work on every screen and over every box or dialog, offered
  // before anything else sees them; `typing` is true while a modal's text
  // field takes letters. Returns true when it used the key.
  std::function<bool(const Event& key, bool typing)> OnShortcutKey;

  // `enterAnswersNo`: Enter answers No (for questions whose Yes loses work).
  // `picture`: drawn under the text (the results under "Game over").
  ModalResult MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                         bool enterAnswersNo = false, BoxPicture picture = {}, BoxButton extra = {});
  // A choice between two named answers: Yes for `first`, No for `second`, Cancel for Esc or Cancel.
  ModalResult Choose(const std::string& text, const std::string& caption, std::string first,
                     std::string second);
  bool ExecuteFileDialog(FileDialog& dialog);
  // Shows `modal` until it is done, every timer running; false when the window was closed.
  bool ShowModal(Modal& modal) { return RunModal(modal); }

  // The window as the user sees it: the form's frame, its controls, any modal.
  SDL_Surface* ComposeFrame();
  void PresentIfDirty();

 private:
  friend class Timer;
  void Register(Timer* timer) { timers_.push_back(timer); }
  void Unregister(Timer* timer);
  Millis NextDue() const;
  bool RunModal(Modal& modal);

  Backend& backend_;
  Form* mainForm_ = nullptr;
  std::vector<Timer*> timers_;  // declaration order
  std::vector<Modal*> modals_;
  bool terminated_ = false;
  bool modalChanged_ = false;
  std::vector<std::array<int, 4>> shownControls_;  // visible controls at the last present
  Bitmap composed_;
  Point pointer_;                // last pointer position the form saw
  Control* captured_ = nullptr;  // the control holding the pressed button
};

}  // namespace tk
