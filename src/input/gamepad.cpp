// Every screen by gamepad: its buttons stand for the keys of the screen in
// use, so a pad and a keyboard can never disagree; only holding Start, the
// sticks and B in a game are its own.
#include "toolkit/gamepad.h"

#include <cstdlib>

#include "shell/form.h"

namespace {

// A stick counts past this, on a scale of 32767.
constexpr int kStickDeadZone = 16000;
// A held stick steps the cursor after kFirstRepeatMs, then every kRepeatMs; the right one scrolls.
constexpr tk::Millis kFirstRepeatMs = 320, kRepeatMs = 160, kScrollMs = 120;

// The arrow key a stick stands for: its stronger direction, 0 inside the dead zone.
uint16_t StickKey(int x, int y) {
  if (std::abs(x) < kStickDeadZone && std::abs(y) < kStickDeadZone) return 0;
  if (std::abs(x) >= std::abs(y)) return x < 0 ? tk::vk::Left : tk::vk::Right;
  return y < 0 ? tk::vk::Up : tk::vk::Down;
}

}  // namespace

void TForm1::OnPad(const tk::Event& e) {
  if (!Settings.Gamepad) return;
  switch (e.Type) {
    case tk::Event::Kind::PadAdded:
      ++Pad.Connected;
      return;
    case tk::Event::Kind::PadRemoved: {
      const int left = std::max(0, Pad.Connected - 1);
      Pad = TPadState{};
      Pad.Connected = left;
      PadTimer.SetEnabled(false);
      if (Device != TDevice::Gamepad) return;
      Device = TDevice::Keyboard;
      Ask(N_("The gamepad was disconnected."), texts::kTitle, tk::Buttons::Ok);
      return;
    }
    case tk::Event::Kind::PadAxis: {
      Device = TDevice::Gamepad;
      int* value = e.Pad == tk::pad::LeftX    ? &Pad.LeftX
                   : e.Pad == tk::pad::LeftY  ? &Pad.LeftY
                   : e.Pad == tk::pad::RightX ? &Pad.RightX
                   : e.Pad == tk::pad::RightY ? &Pad.RightY
                                              : nullptr;
      if (!value) return;
      const uint16_t before = StickKey(Pad.LeftX, Pad.LeftY);
      *value = e.Value;
      const uint16_t now = StickKey(Pad.LeftX, Pad.LeftY);
      // The left stick acts as the arrows: once when pushed, repeating while held.
      if (now != 0 && now != before) {
        uint16_t key = now;
        FormKeyDown(key, {});
        Pad.NextStep = App().Now() + kFirstRepeatMs;
      }
      if (StickKey(Pad.RightX, Pad.RightY) != 0) Pad.NextScroll = App().Now();
      PadTimer.SetEnabled(true);
      return;
    }
    case tk::Event::Kind::PadButton:
      break;
    default:
      return;
  }
  Device = TDevice::Gamepad;
  const bool map = Game.ScreenMode == 4;
  if (e.Pad == tk::pad::Start) {
    // In a game Start ends the turn only when held, so that a touch never does.
    if (map && !Game.EditMode) {
      Pad.StartSince = e.Down ? std::optional(App().Now()) : std::nullopt;
      Pad.StartUsed = false;
      if (e.Down) PadTimer.SetEnabled(true);
      return;
    }
  }
  if (!e.Down) return;
  tk::ShiftState shift;
  uint16_t key = 0;
  switch (e.Pad) {
    case tk::pad::DpadUp:
      key = tk::vk::Up;
      break;
    case tk::pad::DpadDown:
      key = tk::vk::Down;
      break;
    case tk::pad::DpadLeft:
      key = tk::vk::Left;
      break;
    case tk::pad::DpadRight:
      key = tk::vk::Right;
      break;
    case tk::pad::A:
      key = map ? tk::vk::Space : tk::vk::Return;
      break;
    case tk::pad::Start:
      if (map) return;
      key = tk::vk::Return;
      break;
    case tk::pad::X:
      if (map) key = Game.EditMode ? tk::vk::Delete : 'C';
      break;
    case tk::pad::Y:
      if (map && !Game.EditMode) key = 'H';
      break;
    case tk::pad::B:
      if (map && !Game.EditMode) {
        // In a game B lets go of the selection; the question to leave is on Back.
        Game.Selected = false;
        PfeilTimer.SetEnabled(false);
        Advice.clear();
        return;
      }
      key = tk::vk::Escape;
      break;
    case tk::pad::Back:
      key = tk::vk::Escape;
      break;
    case tk::pad::LeftShoulder:
    case tk::pad::RightShoulder:
      if (!map || Game.EditMode) return;
      key = tk::vk::Tab;
      shift.Shift = e.Pad == tk::pad::LeftShoulder;
      break;
    default:
      return;
  }
  if (key != 0) FormKeyDown(key, shift);
}

void TForm1::PadTimerTimer() {
  const tk::Millis now = App().Now();
  if (Pad.StartSince && !Pad.StartUsed && now >= *Pad.StartSince + kStartHoldMs) {
    Pad.StartUsed = true;
    Pad.StartSince.reset();
    if (InGame()) {
      uint16_t key = tk::vk::Return;
      FormKeyDown(key, {});
    }
  }
  if (const uint16_t key = StickKey(Pad.LeftX, Pad.LeftY); key != 0 && now >= Pad.NextStep) {
    uint16_t k = key;
    FormKeyDown(k, {});
    Pad.NextStep = now + kRepeatMs;
  }
  // The right stick moves the view alone, the cursor staying on its cell.
  if (const uint16_t key = StickKey(Pad.RightX, Pad.RightY); key != 0 && now >= Pad.NextScroll) {
    ArrowScroll(key);
    Pad.NextScroll = now + kScrollMs;
  }
  if (!Pad.StartSince && StickKey(Pad.LeftX, Pad.LeftY) == 0 && StickKey(Pad.RightX, Pad.RightY) == 0)
    PadTimer.SetEnabled(false);
}
