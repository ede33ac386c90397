// Menu buttons, logo, status panel and the two backgrounds.
#pragma once

#include <cairo.h>

#include <string>

namespace art {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kButtonW = 360, kButtonH = 80;
constexpr int kPanelW = 240, kPanelH = 180;
constexpr int kLogoW = 720, kLogoH = 210;
constexpr int kGearSize = 64;

void draw_button(cairo_t* cr, double x, double y, const std::string& label, bool lit);
void draw_logo(cairo_t* cr, double x, double y);
// The options gear in a corner of the menu, on a plate like the buttons'.
void draw_gear(cairo_t* cr, double x, double y, bool lit);
// The status panel with its plates for the round and the three totals and the element cycle.
void draw_panel(cairo_t* cr, double x, double y);
// Light parchment behind the menu, tutorial and credits.
void draw_menu_background(cairo_t* cr, int w, int h);
// Calm dark water behind the map.
void draw_water(cairo_t* cr, double x, double y, double w, double h);
void draw_map_background(cairo_t* cr, int w, int h);

}  // namespace art
