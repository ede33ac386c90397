// Child controls of a form that the toolkit draws over the form's own frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/event.h"
#include "toolkit/timer.h"
#include "toolkit/types.h"

namespace tk {

class Canvas;
class Form;

class Control {
 public:
  explicit Control(Form& owner);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  Rect Bounds() const { return Rect{Left, Top, Left + Width, Top + Height}; }
  virtual void Paint(Canvas& canvas) = 0;
  // A press inside the control's bounds; true when the control took it.
  virtual bool MouseDown(const Event& event) = 0;
  // The release of a press this control took.
  virtual void MouseUp(const Event&) {}
  // The wheel turned while the pointer was over the control; true when taken.
  virtual bool MouseWheel(const Event&) { return false; }

 protected:
  Form& owner_;
};

enum class UpDownDirection { None, Up, Down };

// Two small arrows that step a value. The change event runs before the value
// changes and may refuse it; steps outside Min..Max are refused first. An
// arrow held down repeats after a short delay, in bigger steps the longer it
// is held; the wheel over the control steps it too.
class SpinControl : public Control {
 public:
  explicit SpinControl(Form& owner);
  int Min = 0;
  int Max = 100;
  std::function<void(bool& allowChange, int16_t newValue, UpDownDirection direction)> OnChangingEx;

  int Position() const { return position_; }
  // The value the control is made with; raises no event.
  void SetDesignPosition(int value) { position_ = value; }
  // Set by the program: raises the change event like a step, without range test.
  void SetPosition(int value);
  // A click on an arrow.
  void Step(UpDownDirection direction);

  void Paint(Canvas& canvas) override;
  bool MouseDown(const Event& event) override;
  void MouseUp(const Event& event) override;
  bool MouseWheel(const Event& event) override;
  bool Held() const { return held_ != UpDownDirection::None; }

  // Held arrows: first repeat after kRepeatDelay, then one every kRepeatInterval,
  // stepping by the size of the last acceleration stage already reached.
  static constexpr uint32_t kRepeatDelay = 400, kRepeatInterval = 50;
  struct Acceleration {
    Millis heldFor;
    int step;
  };
  static constexpr Acceleration kAccelerations[] = {{0, 1}, {2000, 5}, {4000, 20}};

 private:
  bool Change(int value, UpDownDirection direction);
  void StepBy(UpDownDirection direction, int amount);
  void Repeat();
  int position_ = 0;
  Timer repeat_;
  UpDownDirection held_ = UpDownDirection::None;
  Millis heldSince_ = 0;
};

}  // namespace tk
