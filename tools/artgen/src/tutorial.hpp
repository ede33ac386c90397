// The eight pages of the picture tutorial.
#pragma once

#include <cairo.h>

namespace art {

constexpr int kPageW = 960, kPageH = 700, kPageCount = 8;

void draw_tutorial_page(cairo_t* cr, int page);

}  // namespace art
