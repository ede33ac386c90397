// The main window: a borderless form covering the screen, with a client
// surface that the game copies its frames to.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/bitmap.h"
#include "toolkit/event.h"

namespace tk {

class Application;
class Control;

class Form {
 public:
  explicit Form(Application& app);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  virtual void OnMouseMove(ShiftState, int, int) {}
  virtual void OnMouseDown(MouseButton, ShiftState, int, int) {}
  virtual void OnMouseUp(MouseButton, ShiftState, int, int) {}
  virtual void OnKeyDown(uint16_t&, ShiftState) {}
  // Text typed (UTF-8), after its keys' OnKeyDown; for a field that takes it.
  virtual void OnTextInput(const std::string&) {}
  // A game controller's button, stick, arrival or departure (Event::Kind::Pad...).
  virtual void OnPad(const Event&) {}
  // Whether the keys or a pad lead now: a box then opens with the focus shown on its default button.
  virtual bool KeysLead() const { return false; }

  Application& App() { return app_; }
  // Places and sizes the window's client area.
  void SetBounds(int left, int top, int width, int height);
  int ClientWidth() const { return client_.Width(); }
  int ClientHeight() const { return client_.Height(); }
  // The window's canvas; a copy to it is shown at the next present.
  Canvas& WindowCanvas() { return client_.GetCanvas(); }
  void CopyToWindow(int x, int y, const Canvas& source, const Rect& src);
  // For a window nobody looks at (the fuzzers): frames are still drawn whole, but not copied to the
  // window's surface, which is the largest part of a frame's cost under the sanitizers.
  void SetWindowCopyOff(bool off) { windowCopyOff_ = off; }
  void SetDoubleBuffered(bool on) { doubleBuffered_ = on; }
  // Closing the main form ends the application's loop.
  void Close();

  bool Dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  // Asks for the window to be composed and presented again.
  void Invalidate() { dirty_ = true; }
  // Counts the writes to the window's client area: equal counts, equal pixels.
  uint64_t ClientVersion() const { return clientVersion_; }
  const std::vector<Control*>& Controls() const { return controls_; }
  const Bitmap& Client() const { return client_; }

 private:
  friend class Control;
  Application& app_;
  Bitmap client_;
  std::vector<Control*> controls_;
  bool dirty_ = false;
  bool doubleBuffered_ = false;
  bool windowCopyOff_ = false;
  uint64_t clientVersion_ = 0;
};

}  // namespace tk
