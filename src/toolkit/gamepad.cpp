/*
 * Turns SDL's controller events into toolkit events and holds the handles of the controllers it
 * opened. Start must succeed before Poll returns anything. Translate decodes each event, opening a
 * device that arrives and closing one that goes, so the list of open handles changes only there
 * and in Stop. The virtual pad works at the other end: it registers a joystick with SDL and sets
 * its state, which comes back as ordinary events.
 */
#include "toolkit/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>

namespace tk {

// SDL's numbers are cast to these enums without a table, so a mismatch at either end stops the
// build.
static_assert(int(pad::A) == SDL_CONTROLLER_BUTTON_A &&
              int(pad::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(int(pad::LeftX) == SDL_CONTROLLER_AXIS_LEFTX &&
              int(pad::TriggerRight) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

std::optional<pad::Button> pad::ButtonNamed(std::string_view name) {
  const std::string word(name);
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(word.c_str());
  // SDL knows more buttons than the enum: "misc1" is 15 there, equal to ButtonCount, and is
  // refused.
  if (b == SDL_CONTROLLER_BUTTON_INVALID || b >= int(ButtonCount)) return std::nullopt;
  return Button(b);
}

std::optional<pad::Axis> pad::AxisNamed(std::string_view name) {
  const std::string word(name);
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(word.c_str());
  if (a == SDL_CONTROLLER_AXIS_INVALID || a >= int(AxisCount)) return std::nullopt;
  return Axis(a);
}

Gamepads::~Gamepads() {
  Stop();
}

void Gamepads::Stop() {
  // Handles are closed before the subsystem that owns them. With the list emptied and started_
  // cleared, the destructor can call this again after an explicit Stop.
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool Gamepads::Start() {
  if (started_) return true;
  // Controllers are read while the window is in the background too: a couch player may not have focus.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

bool Gamepads::Translate(const SDL_Event& e, Event& event) {
  event = Event{};
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // For an arrival `which` is a device index; for a removal, below, it is an instance id.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) return false;
      // SDL reports the controllers present at start-up as added too; one is opened once.
      if (std::find(open_.begin(), open_.end(), c) != open_.end()) {
        // Opening an open controller returns the same handle with its reference count raised; this
        // close gives the extra reference back.
        SDL_GameControllerClose(c);
        return false;
      }
      open_.push_back(c);
      event.Type = Event::Kind::PadAdded;
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (!c) return false;
      // Dropped from the list first, so Stop does not close it a second time.
      std::erase(open_, c);
      SDL_GameControllerClose(c);
      event.Type = Event::Kind::PadRemoved;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button >= pad::ButtonCount) return false;
      event.Type = Event::Kind::PadButton;
      // Pad carries the button's number, not which controller sent it.
      event.Pad = e.cbutton.button;
      event.Down = e.type == SDL_CONTROLLERBUTTONDOWN;
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis >= pad::AxisCount) return false;
      event.Type = Event::Kind::PadAxis;
      event.Pad = e.caxis.axis;
      event.Value = e.caxis.value;
      return true;
    default:
      return false;
  }
}

std::vector<Event> Gamepads::Poll() {
  std::vector<Event> out;
  if (!started_) return out;
  SDL_PumpEvents();
  SDL_Event e;
  // SDL_PeepEvents does not gather input itself, hence the pump above. The range takes controller
  // events only and leaves the others queued.
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED) > 0) {
    Event event;
    if (Translate(e, event)) out.push_back(event);
  }
  return out;
}

VirtualPad::~VirtualPad() {
  Detach();
}

bool VirtualPad::Attach(std::string* error) {
  if (joystick_) return true;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = pad::ButtonCount;
  desc.name = "Virtual gamepad";
  index_ = SDL_JoystickAttachVirtualEx(&desc);
  if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  if (!joystick_) {
    if (error) *error = SDL_GetError();
    // Attached but not opened: the device is unplugged again, so a failed Attach leaves nothing
    // behind.
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    return false;
  }
  return true;
}

void VirtualPad::Detach() {
  if (!joystick_) return;
  // The id is read while the handle is still open, as the search below needs it after the close.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  // The index may have moved since it was attached: find it by its instance.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  index_ = -1;
}

void VirtualPad::SetButton(pad::Button button, bool down) {
  if (joystick_) SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::SetAxis(pad::Axis axis, int16_t value) {
  if (joystick_) SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

}  // namespace tk
