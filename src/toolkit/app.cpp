#include "toolkit/app.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/form.h"
#include "toolkit/message_box.h"
#include "toolkit/timer.h"

namespace tk {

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

void Application::Dispatch(const Event& event) {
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
      mainForm_->OnMouseMove(event.Shift, event.X, event.Y);
      break;
    case Event::Kind::MouseDown:
      for (Control* c : mainForm_->Controls()) {
        if (c->Visible && c->Bounds().Contains(event.X, event.Y) && c->MouseDown(event)) return;
      }
      mainForm_->OnMouseDown(event.Button, event.Shift, event.X, event.Y);
      break;
    case Event::Kind::KeyDown: {
      uint16_t key = event.Key;
      mainForm_->OnKeyDown(key, event.Shift);
      break;
    }
    default:
      break;
  }
}

SDL_Surface* Application::ComposeFrame() {
  if (!mainForm_ || mainForm_->Client().Empty()) return nullptr;
  const Bitmap& client = mainForm_->Client();
  if (composed_.Width() != client.Width() || composed_.Height() != client.Height()) {
    composed_.SetSize(client.Width(), client.Height());
  }
  Canvas& canvas = composed_.GetCanvas();
  canvas.CopyRect(0, 0, client.GetCanvas(), Rect{0, 0, client.Width(), client.Height()});
  for (Control* c : mainForm_->Controls()) {
    if (c->Visible) c->Paint(canvas);
  }
  for (Modal* m : modals_) m->Paint(canvas, client.Width(), client.Height());
  return composed_.Surface();
}

void Application::PresentIfDirty() {
  if (!mainForm_ || (!mainForm_->Dirty() && !modalChanged_)) return;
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
    Millis deadline = std::min(NextDue(), Now() + 250);
    while (!modal.Done() && !quit && backend_.WaitEvent(event, deadline)) {
      if (event.Type == Event::Kind::Quit) {
        quit = true;
        terminated_ = true;
      } else {
        Dispatch(event);
      }
      deadline = 0;
    }
    FireDueTimers();
    PresentIfDirty();
  }
  modals_.pop_back();
  modalChanged_ = true;
  return !quit;
}

ModalResult Application::MessageBox(const std::string& text, const std::string& caption, Buttons buttons,
                                    BoxPicture picture) {
  ModalRequest request;
  request.Type = ModalRequest::Kind::MessageBox;
  request.Text = text;
  request.Caption = caption;
  request.ButtonSet = buttons;
  if (auto answer = backend_.Answer(request)) {
    if (answer->HoldMs) AdvanceBy(answer->HoldMs);
    return answer->Result;
  }
  MessageBoxModal box(text, caption, buttons, std::move(picture));
  if (!RunModal(box)) return buttons == Buttons::YesNo ? ModalResult::No : ModalResult::Ok;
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
  if (!name.empty() && name.find('.') == std::string::npos && !DefaultExt.empty())
    FileName += "." + DefaultExt;
}

}  // namespace tk
