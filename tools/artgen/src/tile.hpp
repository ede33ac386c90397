// The hexagonal land tiles.
#pragma once

#include <cairo.h>

#include "palette.hpp"

namespace art {

constexpr int kTileSize = 64;

// Owner 0 neutral stone, 1 blue, 2 orange.
Shades owner_shades(int owner);
// Ground colours of a kind of land: variant 0 meadow, 1 marsh, 2 hills; age 0 fresh, 1 ripe, 2 withered.
Shades land_shades(int variant, int age);

// Draws tile picture `index` (terrain value minus one: variant index % 3, age index / 3) of an owner with
// its box at (x, y), 64 x 64. The top band is kept dark for the white snake number.
void draw_tile(cairo_t* cr, double x, double y, int index, int owner);

}  // namespace art
