// The program's icon for desktop menus and launchers.
#pragma once

#include <cairo.h>

namespace art {

// The icon in a size x size box: a blue-owned tile with a snake curled over it.
void draw_app_icon(cairo_t* cr, int size);

}  // namespace art
