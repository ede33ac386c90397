#include "toolkit/app.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <limits>
#include <thread>

#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_dialog.h"
#include "toolkit/form.h"
#include "toolkit/gamepad.h"
#include "toolkit/message_box.h"
#include "toolkit/platform.h"
#include "toolkit/timer.h"

// Leaks of system libraries the toolkit uses, not ours to free, kept out of LeakSanitizer's reports
// (used only in sanitized builds): Debian 12's fontconfig loses 288 bytes while it parses its own
// configuration on the first substitution, and libdbus, which SDL's video start-up reaches on a real
// display, leaves about 1 KB at exit.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

namespace tk {

namespace {

// The key a modal sees for a controller's button; 0 for none.
uint16_t ModalKeyOfPad(const Event& e) {
  if (!e.Down) return 0;
  switch (e.Pad) {
    case pad::DpadUp:
      return vk::Up;
    case pad::DpadDown:
      return vk::Down;
    case pad::DpadLeft:
      return vk::Left;
    case pad::DpadRight:
      return vk::Right;
    case pad::A:
      return vk::Return;
    case pad::B:
    case pad::Back:
      return vk::Escape;
    default:
      return 0;
  }
}

}  // namespace

Application::Application(Backend& backend) : backend_(backend) {}

Application::~Application() = default;

void Application::Unregister(Timer* timer) {
  std::erase(timers_, timer);
}

Millis Application::NextDue() const {
  Millis next = std::numeric_limits<Millis>::max();
  for (const Timer* t : timers_) {
    if (t->enabled_) next = std::min(next, t->due_);
  }
  return next;
}

void Application::FireDueTimers() {
  const Millis now = Now();
  // Index loop: a callback may switch other timers, never create or destroy one.
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer* t = timers_[i];
    if (!t->enabled_ || t->due_ > now) continue;
    t->due_ += t->interval_;
    if (t->due_ <= now) t->due_ = now + t->interval_;  // a slow frame delays, it never bunches ticks
    if (t->OnTimer) t->OnTimer();
  }
}

void Application::AdvanceBy(Millis ms) {
  const Millis target = Now() + ms;
  for (;;) {
    // The earliest due timer fires first; at equal times, declaration order.
    Timer* next = nullptr;
    for (Timer* t : timers_) {
      if (t->enabled_ && t->due_ <= target && (!next || t->due_ < next->due_)) next = t;
    }
    if (!next) break;
    if (next->due_ > Now()) backend_.SetNow(next->due_);
    next->due_ += std::max<uint32_t>(next->interval_, 1);
    if (next->OnTimer) next->OnTimer();
  }
  backend_.SetNow(target);
}

void Application::StopAllTimers() {
  for (Timer* t : timers_) t->enabled_ = false;
}

void Application::Dispatch(const Event& event) {
  if (event.Type == Event::Kind::KeyDown && OnShortcutKey &&
      OnShortcutKey(event, !modals_.empty() && modals_.back()->TakesText())) {
    if (!modals_.empty()) modalChanged_ = true;
    return;
  }
  if (!modals_.empty() && event.Type == Event::Kind::PadButton) {
    // Boxes and dialogs are answered by the d-pad, A and B as by the arrows, Enter and Esc.
    if (const uint16_t key = ModalKeyOfPad(event)) {
      Event asKey;
      asKey.Type = Event::Kind::KeyDown;
      asKey.Key = key;
      modals_.back()->HandleEvent(asKey);
      modalChanged_ = true;
    }
    return;
  }
  if (!modals_.empty() && (event.Type == Event::Kind::PadAxis || event.Type == Event::Kind::PadAdded)) return;
  if (!modals_.empty()) {
    modals_.back()->HandleEvent(event);
    modalChanged_ = true;
    return;
  }
  if (event.Type == Event::Kind::Quit) {
    Terminate();
    return;
  }
  if (!mainForm_) return;
  switch (event.Type) {
    case Event::Kind::MouseMove:
      pointer_ = Point{event.X, event.Y};
      mainForm_->OnMouseMove(event.Shift, event.X, event.Y);
      break;
    case Event::Kind::MouseDown:
      for (Control* c : mainForm_->Controls()) {
        if (c->Visible && c->Bounds().Contains(event.X, event.Y) && c->MouseDown(event)) {
          mainForm_->Invalidate();
          captured_ = c;  // its release goes to it, wherever the pointer is then
          return;
        }
      }
      mainForm_->OnMouseDown(event.Button, event.Shift, event.X, event.Y);
      break;
    case Event::Kind::MouseUp:
      if (Control* c = captured_) {
        captured_ = nullptr;
        if (std::find(mainForm_->Controls().begin(), mainForm_->Controls().end(), c) !=
            mainForm_->Controls().end()) {
          c->MouseUp(event);
        }
        return;
      }
      mainForm_->OnMouseUp(event.Button, event.Shift, event.X, event.Y);
      break;
    case Event::Kind::MouseWheel:
      for (Control* c : mainForm_->Controls()) {
        if (c->Visible && c->Bounds().Contains(pointer_.X, pointer_.Y) && c->MouseWheel(event)) return;
      }
      break;
    case Event::Kind::KeyDown: {
      uint16_t key = event.Key;
      mainForm_->OnKeyDown(key, event.Shift);
      break;
    }
    case Event::Kind::TextInput:
      mainForm_->OnTextInput(event.Text);
      break;
    case Event::Kind::PadButton:
    case Event::Kind::PadAxis:
    case Event::Kind::PadAdded:
    case Event::Kind::PadRemoved:
      mainForm_->OnPad(event);
      break;
    default:
      break;
  }
}

SDL_Surface* Application::ComposeFrame() {
  if (!mainForm_ || mainForm_->Client().Empty()) return nullptr;
  const Bitmap& client = mainForm_->Client();
  // With nothing drawn over it, the form's frame is the window as it is.
  const auto& controls = mainForm_->Controls();
  if (modals_.empty() &&
      std::none_of(controls.begin(), controls.end(), [](const Control* c) { return c->Visible; })) {
    return client.Surface();
  }
  if (composed_.Width() != client.Width() || composed_.Height() != client.Height()) {
    composed_.SetSize(client.Width(), client.Height());
  }
  Canvas& canvas = composed_.GetCanvas();
  canvas.CopyRect(0, 0, client.GetCanvas(), Rect{0, 0, client.Width(), client.Height()});
  for (Control* c : mainForm_->Controls()) {
    if (c->Visible) c->Paint(canvas);
  }
  // Each box or dialog dims what lies behind it, so it stands apart from the frame that goes on moving.
  for (Modal* m : modals_) {
    canvas.Dim(Rect{0, 0, client.Width(), client.Height()});
    m->Paint(canvas, client.Width(), client.Height());
  }
  return composed_.Surface();
}

void Application::PresentIfDirty() {
  if (!mainForm_) return;
  // Controls drawn over the frame count as part of it: showing, hiding or
  // moving one changes the window even when the form's frame did not.
  std::vector<std::array<int, 4>> shownControls;
  for (const Control* c : mainForm_->Controls()) {
    if (c->Visible) shownControls.push_back({c->Left, c->Top, c->Width, c->Height});
  }
  if (shownControls != shownControls_) {
    shownControls_ = std::move(shownControls);
    mainForm_->Invalidate();
  }
  if (!mainForm_->Dirty() && !modalChanged_) return;
  mainForm_->ClearDirty();
  modalChanged_ = false;
  if (SDL_Surface* frame = ComposeFrame()) backend_.Present(frame);
}

void Application::Run() {
  while (!terminated_) {
    Event event;
    if (backend_.WaitEvent(event, NextDue())) {
      Dispatch(event);
      // Drain what else is waiting before drawing.
      while (!terminated_ && backend_.WaitEvent(event, 0)) Dispatch(event);
    }
    if (terminated_) break;
    FireDueTimers();
    PresentIfDirty();
  }
}

bool Application::RunModal(Modal& modal) {
  modals_.push_back(&modal);
  modalChanged_ = true;
  bool quit = false;
  while (!modal.Done() && !quit) {
    Event event;
    // Everything waiting is handled before the next frame, so typing keeps up.
    const int pollMs = modal.PollMs();
    Millis deadline = std::min(NextDue(), Now() + (pollMs > 0 ? pollMs : 250));
    bool idle = true;
    while (!modal.Done() && !quit && backend_.WaitEvent(event, deadline)) {
      idle = false;
      if (event.Type == Event::Kind::Quit) {
        quit = true;
        terminated_ = true;
      } else {
        Dispatch(event);
      }
      deadline = 0;
      if (pollMs > 0) break;  // a stream of input must not keep it from being asked
    }
    if (pollMs > 0) {
      // A clock that only moves when told does not wait: the real time goes by here instead.
      if (idle && backend_.VirtualClock()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (modal.Poll()) modalChanged_ = true;
    }
    FireDueTimers();
    PresentIfDirty();
  }
  modals_.pop_back();
  modalChanged_ = true;
  return !quit;
}

ModalResult Application::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                                    bool enterAnswersNo, BoxPicture picture, BoxButton extra) {
  ModalRequest request;
  request.Type = ModalRequest::Kind::MessageBox;
  request.Text = text;
  request.Caption = caption;
  request.ButtonSet = buttons;
  request.ExtraButton = extra.Label;
  request.KeyFocus = mainForm_ && mainForm_->KeysLead();
  if (auto answer = backend_.Answer(request)) {
    if (answer->HoldMs) AdvanceBy(answer->HoldMs);
    return answer->Result;
  }
  MessageBoxModal box(text, caption, buttons, enterAnswersNo, std::move(picture), std::move(extra),
                      request.KeyFocus);
  if (!RunModal(box)) return ClosedAnswer(buttons);
  return box.Result();
}

ModalResult Application::Choose(const std::string& text, const std::string& caption, std::string first,
                                std::string second) {
  ModalRequest request;
  request.Type = ModalRequest::Kind::MessageBox;
  request.Text = text;
  request.Caption = caption;
  request.ButtonSet = Buttons::Choice;
  request.Choices = {std::move(first), std::move(second)};
  request.KeyFocus = mainForm_ && mainForm_->KeysLead();
  if (auto answer = backend_.Answer(request)) {
    if (answer->HoldMs) AdvanceBy(answer->HoldMs);
    return answer->Result;
  }
  MessageBoxModal box(text, caption, Buttons::Choice, false, {}, {}, request.KeyFocus, request.Choices);
  if (!RunModal(box)) return ModalResult::Cancel;
  return box.Result();
}

bool Application::ExecuteFileDialog(FileDialog& dialog) {
  ModalRequest request;
  request.Type = dialog.GetKind() == FileDialog::Kind::Open ? ModalRequest::Kind::OpenDialog
                                                            : ModalRequest::Kind::SaveDialog;
  request.Caption = dialog.Title;
  request.InitialDir = dialog.InitialDir;
  request.DefaultExt = dialog.DefaultExt;
  if (auto answer = backend_.Answer(request)) {
    if (answer->HoldMs) AdvanceBy(answer->HoldMs);
    if (answer->Result != ModalResult::Ok) return false;
    dialog.FileName = answer->Path;
    dialog.AddDefaultExtension();
    return true;
  }
  std::unique_ptr<Modal> modal = CreateFileDialogModal(dialog);
  if (!modal) return false;
  if (auto* files = dynamic_cast<FileDialogModal*>(modal.get())) {
    files->Paste = [this] { return backend_.ClipboardText(); };
  }
  if (!RunModal(*modal)) return false;
  if (!FileDialogModalChose(*modal, dialog)) return false;
  dialog.AddDefaultExtension();
  return true;
}

bool FileDialog::Execute() {
  return app_.ExecuteFileDialog(*this);
}

void FileDialog::AddDefaultExtension() {
  const size_t slash = FileName.find_last_of('/');
  const std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  if (name.empty() || DefaultExt.empty()) return;
  const std::string ending = "." + DefaultExt;
  auto lower = [](std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const bool hasIt =
      name.size() > ending.size() && lower(name.substr(name.size() - ending.size())) == lower(ending);
  if (hasIt) return;
  // Mended: an open name ending in another type the dialog offers ("game.kgs" in "Start game") names
  // a file of that type even when it is missing, a FIFO or a folder: it keeps its name, so the
  // caller refuses it as that type instead of reading "game.kgs.gjl" as a level.
  if (kind_ == Kind::Open && !Filter.empty()) {
    for (const FileFilter& f : FileFilter::ParseAll(Filter)) {
      const bool everything = std::any_of(f.Patterns.begin(), f.Patterns.end(),
                                          [](const std::string& p) { return p == "*" || p == "*.*"; });
      if (!f.Patterns.empty() && !everything && f.Matches(name)) return;
    }
  }
  // Mended: a name with a dot of its own ("arena v1.2") used to keep no extension
  // and then never showed in the dialogs' lists.
  const bool noExtension = name.find('.') == std::string::npos;
  if (kind_ == Kind::Save || noExtension || !FileExists(FileName)) FileName += ending;
}

}  // namespace tk
