// The "Play online" screen, reached from the menu by the key N or the globe
// beside the gear: host a game, or join one with its code.
#pragma once
#include <string>

#include "i18n/tr.h"
#include "shell/options.h"
#include "toolkit/types.h"

namespace online {

enum Row { kHost, kJoin, kBack, kRowCount };

inline constexpr uint8_t kScreenMode = 6;  // after the options screen
inline constexpr uint16_t kKeyN = 'N';
inline constexpr const char* kTitle = N_("Play online");
inline constexpr const char* kWaiting = N_("Waiting for the other player...");
inline constexpr size_t kMaxCodeCharacters = 40;

// The globe left of the gear, the same size.
inline tk::Rect GlobeRect(int screenW, int screenH) {
  const tk::Rect gear = options::GearRect(screenW, screenH);
  return tk::Rect{gear.Left - options::kGearSize - 16, gear.Top, gear.Left - 16, gear.Bottom};
}
// The rows stand where the options screen's first ones do; a line for what
// connecting says below them, the panel's end, then Back.
inline tk::Rect RowRect(int row, int screenW, int screenH) {
  if (row != kBack) return options::RowRect(row, screenW, screenH);
  const tk::Rect back = options::RowRect(options::kBack, screenW, screenH);
  const int top = options::RowRect(kBack + 1, screenW, screenH).Top + 30;
  return tk::Rect{back.Left, top, back.Right, top + 56};  // the height the options' Back had
}
inline tk::Rect StatusRect(int screenW, int screenH) {
  return options::RowRect(kBack, screenW, screenH);
}
// Games found on the local network: a list under Back, one line each.
inline constexpr int kLanRows = 5;
inline constexpr int kLanRowHeight = 34;
inline constexpr const char* kLanTitle = N_("Games on this network");
inline tk::Rect LanRowRect(int row, int screenW, int screenH) {
  const tk::Rect back = RowRect(kBack, screenW, screenH), first = RowRect(kHost, screenW, screenH);
  const int top = back.Bottom + 40 + 36 + row * kLanRowHeight;
  return tk::Rect{first.Left, top, first.Right, top + kLanRowHeight};
}

}  // namespace online

struct TOnlineView {
  int Row = 0;
  std::string Code;    // typed so far, without dashes
  std::string Status;  // what connecting says, or why it failed
  bool GlobeHover = false;
  int PointerX = -1, PointerY = -1;
  int LanRow = -1;  // the found game under the pointer
};
