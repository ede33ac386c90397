#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/app.h"
#include "toolkit/controls.h"

namespace tk {

Form::Form(Application& app) : app_(app) {}

Form::~Form() = default;

void Form::SetBounds(int, int, int width, int height) {
  if (width != client_.Width() || height != client_.Height()) client_.SetSize(width, height);
  client_.GetCanvas().Brush.Colour = Color{212, 208, 200};  // the button face shown before the first frame
  client_.GetCanvas().FillRect(Rect{0, 0, width, height});
  dirty_ = true;
  ++clientVersion_;
}

void Form::CopyToWindow(int x, int y, const Canvas& source, const Rect& src) {
  // A frame like the one already in the window is neither composed nor
  // presented again: a still screen costs only its drawing.
  if (!windowCopyOff_ && client_.GetCanvas().CopyRectIfChanged(x, y, source, src)) dirty_ = true;
  ++clientVersion_;
}

void Form::Close() {
  app_.Terminate();
}

Control::Control(Form& owner) : owner_(owner) {
  owner_.controls_.push_back(this);
}

Control::~Control() {
  std::erase(owner_.controls_, this);
}

}  // namespace tk
