// Small pictures: elements, expiry warning, action icons, selection arrow.
#pragma once

#include <cairo.h>

namespace art {

constexpr int kElementW = 40, kElementH = 24;
constexpr int kWarnSize = 32;
constexpr int kMoveSize = 44;
constexpr int kArrowW = 16, kArrowH = 28;

// Element e (0 water, 1 fire, 2 leaf) in a 40 x 24 box at (x, y), scaled about the box's corner.
void draw_element(cairo_t* cr, double x, double y, int e, double scale = 1.0);
// Frame 0 (smallest, dimmest) to 2 (largest, brightest) of the expiry warning, in a 32 x 32 box.
void draw_warning(cairo_t* cr, double x, double y, int frame);
// The small sign a tile in its last round keeps all turn long, 13 x 12, pixel for pixel as the map view
// draws it at the tile's (46, 20).
void draw_last_round_sign(cairo_t* cr, double x, double y);
// Action badges, 44 x 44: 0 attack, 1 regroup.
void draw_move_icon(cairo_t* cr, double x, double y, int n, double scale = 1.0);
// Arrow pointing down, 16 x 20.
void draw_arrow(cairo_t* cr, double x, double y, double scale = 1.0);

}  // namespace art
