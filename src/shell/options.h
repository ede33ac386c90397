// The options screen, reached from the menu by its gear or the key O: who
// plays each side, the window, the music and the sound effects. Its rows, where they are drawn
// and what the pointer last touched; the settings themselves live in TSettings.
#pragma once
#include <array>
#include <string>

#include "toolkit/types.h"

namespace options {

// The effects' volume came last, under the rows that were there before it.
// The language came after it, and Back moved below the panel it lengthened.
enum Row { kPlayer1, kPlayer2, kDisplay, kVolume, kMusic, kEffects, kLanguage, kBack, kRowCount };

inline constexpr uint8_t kScreenMode = 5;  // after menu 1, tutorial 2, credits 3, map view 4
inline constexpr int kVolumeStep = 10;
inline constexpr int kGearSize = 64;
inline constexpr uint16_t kKeyO = 'O', kKeyM = 'M';

// The gear in the menu's lower right corner, inside the background's frame.
inline tk::Rect GearRect(int screenW, int screenH) {
  constexpr int kInset = 40;
  return tk::Rect{screenW - kGearSize - kInset, screenH - kGearSize - kInset, screenW - kInset,
                  screenH - kInset};
}
// A row of the screen; the last one is the Back button.
inline tk::Rect RowRect(int row, int screenW, int) {
  if (row == kBack) return tk::Rect{screenW / 2 - 110, 700, screenW / 2 + 110, 744};
  const int top = 174 + 72 * row;
  return tk::Rect{screenW / 2 - 320, top, screenW / 2 + 320, top + 60};
}
// The panel behind the value rows.
inline tk::Rect PanelRect(int screenW, int screenH) {
  const tk::Rect first = RowRect(0, screenW, screenH), last = RowRect(kBack - 1, screenW, screenH);
  return tk::Rect{first.Left - 24, first.Top - 24, first.Right + 24, last.Bottom + 24};
}
// The arrows either side of a row's value: the left one steps back.
inline tk::Rect LeftArrow(const tk::Rect& row) {
  return tk::Rect{row.Right - 318, row.Top + 8, row.Right - 274, row.Bottom - 8};
}
inline tk::Rect RightArrow(const tk::Rect& row) {
  return tk::Rect{row.Right - 52, row.Top + 8, row.Right - 8, row.Bottom - 8};
}

}  // namespace options

// The broker's settings, edited in a panel over the options screen, which
// its "Broker..." button opens (input/broker_options.cpp).
struct TBrokerOptions {
  bool Open = false;
  int Row = 0;                        // the field or button with the focus
  std::array<std::string, 4> Values;  // broker, user, password, ca file, as typed
  std::string Status;                 // why they were not taken
};

struct TOptionsView {
  int Row = 0;  // the chosen row (keyboard focus and pointer); kRowCount: the "Broker..." button
  bool GearHover = false;
  int PointerX = -1, PointerY = -1;  // where the pointer was last seen on the options screen
  TBrokerOptions Broker;
};
