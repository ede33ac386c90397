#include "tutorial.hpp"
namespace art {
void draw_tutorial_page(cairo_t*, int) {}
}  // namespace art
