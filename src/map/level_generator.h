// Random levels for level designers: point-symmetric, so both players start
// alike, with lakes and fords as chokepoints, every kind of land, and every tile
// reachable from both starts. The editor's G and the level tool share it.
#pragma once

#include <cstdint>
#include <optional>

#include "map/level_codec.h"

namespace level {

// The smallest grid a level can be made for: two starts apart with land between.
inline constexpr int kGenerateMinMaxX = 3, kGenerateMinMaxY = 2;

// The same size and seed always give the same level; none for a grid too small.
std::optional<LevelData> GenerateLevel(uint16_t maxX, uint16_t maxY, uint64_t seed);

}  // namespace level
