// Input events as the window delivers them, already in frame coordinates.
#pragma once
#include <string>

#include "toolkit/types.h"

namespace tk {

struct Event {
  enum class Kind {
    None,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown,
    TextInput,
    Quit,
    // A game controller (toolkit/gamepad.h): a button, a stick or trigger, one plugged in or removed.
    PadButton,
    PadAxis,
    PadAdded,
    PadRemoved
  };
  Kind Type = Kind::None;
  int X = 0, Y = 0;  // pointer position (MouseMove, MouseDown, MouseUp)
  MouseButton Button = MouseButton::Left;
  int Clicks = 1;      // 2 for a double click
  int WheelDelta = 0;  // positive away from the user
  uint16_t Key = 0;    // virtual-key code (KeyDown)
  ShiftState Shift;
  std::string Text;   // UTF-8 (TextInput)
  uint8_t Pad = 0;    // tk::pad::Button or tk::pad::Axis (PadButton, PadAxis)
  bool Down = false;  // PadButton: pressed, not released
  int Value = 0;      // PadAxis: -32768..32767
};

}  // namespace tk
