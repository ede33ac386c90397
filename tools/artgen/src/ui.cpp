#include "ui.hpp"
namespace art {
void draw_button(cairo_t*, double, double, const std::string&, bool) {}
void draw_logo(cairo_t*, double, double) {}
void draw_panel(cairo_t*, double, double) {}
void draw_menu_background(cairo_t*, int, int) {}
void draw_map_background(cairo_t*, int, int) {}
}  // namespace art
