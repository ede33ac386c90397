// Input events as the window delivers them, already in frame coordinates.
#pragma once
#include <string>

#include "toolkit/types.h"

namespace tk {

struct Event {
  enum class Kind { None, MouseMove, MouseDown, MouseUp, MouseWheel, KeyDown, TextInput, Quit };
  Kind Type = Kind::None;
  int X = 0, Y = 0;  // pointer position (MouseMove, MouseDown, MouseUp)
  MouseButton Button = MouseButton::Left;
  int Clicks = 1;      // 2 for a double click
  int WheelDelta = 0;  // positive away from the user
  uint16_t Key = 0;    // virtual-key code (KeyDown)
  ShiftState Shift;
  std::string Text;  // UTF-8 (TextInput)
};

}  // namespace tk
