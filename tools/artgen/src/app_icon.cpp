#include "app_icon.hpp"

#include "icons.hpp"
#include "snakes.hpp"
#include "tile.hpp"

namespace art {

void draw_app_icon(cairo_t* cr, int size) {
  cairo_save(cr);
  // Drawn on a 64-unit grid, the tile's own.
  cairo_scale(cr, size / 64.0, size / 64.0);
  draw_tile(cr, 0, 0, 0, 1);
  draw_snake_ribbon(cr, {{19, 48}, {26, 45}, {33, 50}, {41, 43}, {49, 37}}, 6, 0, 0.32);
  draw_element(cr, 12, 8, 1, 1.0);
  cairo_restore(cr);
}

}  // namespace art
