// Game controllers through SDL's game controller API: every controller that is
// plugged in is opened (and closed when it goes), and its buttons and sticks
// become toolkit events. A virtual controller feeds the same path in tests.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/event.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace tk {

namespace pad {
// In SDL's order, so that its numbers pass through unchanged.
enum Button : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  ButtonCount
};
enum Axis : uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, AxisCount };
// SDL's names ("a", "dpup", "leftshoulder"; "leftx", "righty").
std::optional<Button> ButtonNamed(std::string_view name);
std::optional<Axis> AxisNamed(std::string_view name);
}  // namespace pad

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's controller subsystem; false (and no controllers) when it cannot.
  bool Start();
  // Closes every controller and the subsystem (before SDL_Quit).
  void Stop();
  bool Started() const { return started_; }
  // An SDL event as a toolkit event: false for anything that is not a
  // controller's. A controller added is opened, one removed is closed.
  bool Translate(const SDL_Event& sdl, Event& event);
  // The controller events waiting in SDL's queue, for a loop that reads no other events.
  std::vector<Event> Poll();

 private:
  std::vector<_SDL_GameController*> open_;
  bool started_ = false;
};

// A controller that exists only in software, for tests and the script driver:
// its buttons and sticks go through SDL's joystick and controller code as a
// real device's do.
class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  // Plugs it in; false with SDL's reason in `error` when it cannot.
  bool Attach(std::string* error = nullptr);
  void Detach();
  bool Attached() const { return joystick_ != nullptr; }
  void SetButton(pad::Button button, bool down);
  void SetAxis(pad::Axis axis, int16_t value);

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int index_ = -1;
};

}  // namespace tk
