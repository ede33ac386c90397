// Text in the game's own pixel face.
#pragma once

#include <cairo.h>

#include <string>

#include "palette.hpp"

namespace art {

// The face used for every text in the pictures. A pixel face is drawn at whole multiples of its pixel
// grid and without anti-aliasing, so its pixels land exactly on screen pixels.
class Font {
 public:
  // Loads a font file; when that fails the system's sans face stands in (with a warning).
  void load(const std::string& path);
  ~Font();
  // Selects the face at `scale` screen pixels per font pixel.
  void use(cairo_t* cr, int scale) const;
  bool is_pixel_face() const { return face_ != nullptr && grid_ > 0; }
  // Font pixels per em of the loaded face (0 when it is no pixel face).
  int grid() const { return grid_; }

 private:
  cairo_font_face_t* face_ = nullptr;
  void* ft_library_ = nullptr;
  void* ft_face_ = nullptr;
  int grid_ = 0;
};

Font& font();

double text_width(cairo_t* cr, const std::string& s);
// Height of a capital above the baseline, in the current face and size.
double cap_height(cairo_t* cr);
// Left edge x, baseline y; fill only.
void draw_text(cairo_t* cr, const std::string& s, double x, double baseline, Rgb colour);
// Text with an outline of the given width all around (pixel-crisp for the pixel face).
void draw_text_outlined(cairo_t* cr, const std::string& s, double x, double baseline, Rgb colour, Rgb outline,
                        double width);
// Baseline that centres capitals vertically on cy, snapped to whole pixels.
double centred_baseline(cairo_t* cr, double cy);
// x that centres the text on cx, snapped to whole pixels.
double centred_x(cairo_t* cr, const std::string& s, double cx);

}  // namespace art
