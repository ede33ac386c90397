// The "Play online" screen, reached from the menu by the key N or the globe
// beside the gear: host a game, or join one with its code.
#pragma once
#include <string>

#include "shell/options.h"
#include "toolkit/types.h"

namespace online {

enum Row { kHost, kJoin, kBack, kRowCount };

inline constexpr uint8_t kScreenMode = 6;  // after the options screen
inline constexpr uint16_t kKeyN = 'N';
inline constexpr const char* kTitle = "Play online";
inline constexpr const char* kWaiting = "Waiting for the other player...";
inline constexpr size_t kMaxCodeCharacters = 40;

// The globe left of the gear, the same size.
inline tk::Rect GlobeRect(int screenW, int screenH) {
  const tk::Rect gear = options::GearRect(screenW, screenH);
  return tk::Rect{gear.Left - options::kGearSize - 16, gear.Top, gear.Left - 16, gear.Bottom};
}
// The rows stand where the options screen's do; Back is its Back button.
inline tk::Rect RowRect(int row, int screenW, int screenH) {
  return options::RowRect(row == kBack ? options::kBack : row, screenW, screenH);
}

}  // namespace online

struct TOnlineView {
  int Row = 0;
  std::string Code;    // typed so far, without dashes
  std::string Status;  // what connecting says, or why it failed
  bool GlobeHover = false;
  int PointerX = -1, PointerY = -1;
};
