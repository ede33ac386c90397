// Where the texts added over the Parts' layout go: whose turn it is in the panel, and the count of
// carried snakes beside the carried icon.
#pragma once
#include "toolkit/types.h"

namespace overlay {

// Under the round number, inside its plate in the panel picture; centred on the panel.
inline constexpr int kPlayerTextTop = 51;
inline constexpr int kPlayerTextPoints = 14;
// The light tones of the tiles' rims, readable on the panel's dark plate: player 1 blue, player 2 orange.
inline constexpr tk::Color kPlayerTextColour[2] = {{120, 178, 248}, {255, 200, 112}};

// The carried count, white on a black box, right of the carried icon and level with its middle, at the
// size of the map's counts.
inline constexpr int kCarryTextGap = 2, kCarryTextDown = 3;
inline constexpr int kCountPoints = 14;

}  // namespace overlay
