// Shapes and helpers shared by all pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "palette.hpp"

namespace art {

struct Pt {
  double x, y;
};

// Owns a cairo image surface and a context drawing on it.
class Canvas {
 public:
  Canvas(int w, int h, bool opaque);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Small deterministic generator: pictures must be identical on every build.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform(double a, double b) { return a + (b - a) * (next() % 100000) / 100000.0; }

 private:
  std::uint32_t s_;
};

// Corners of a pointy-top tile hexagon of the given size with its box at (x, y).
std::vector<Pt> hex_corners(double x, double y, double size);
// Moves every edge of a convex polygon (clockwise on screen) inward by d.
std::vector<Pt> inset(const std::vector<Pt>& poly, double d);
void poly_path(cairo_t* cr, const std::vector<Pt>& poly);
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// Smooth curve through the points (Catmull-Rom as Bezier segments).
void spline_path(cairo_t* cr, const std::vector<Pt>& pts, bool closed);
// Four-pointed sparkle centred at (x, y).
void sparkle_path(cairo_t* cr, double x, double y, double r);
// Linear gradient along the light: light at the top left, dark at the bottom right.
cairo_pattern_t* light_gradient(double x0, double y0, double x1, double y1, Rgb light, Rgb mid, Rgb dark);
void fill_light(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb light, Rgb mid, Rgb dark);
// Fills the current path with the given colour and strokes it with the outline colour.
void fill_outline(cairo_t* cr, Rgb fill, double line, Rgb outline = pal::ink);
// A glossy plate: outlined rounded rectangle with a bevel lit from the top left.
void bevel_plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face, Rgb rim,
                 double rim_width);
// Small faceted hexagonal gem centred at (cx, cy).
void gem(cairo_t* cr, double cx, double cy, double size, const Shades& c, bool glow);
// Curved arrow from one point to another that bulges by `bend` to the left of its direction.
void curved_arrow(cairo_t* cr, Pt from, Pt to, double bend, Shades colour, double width);
// Fine grain over a whole opaque picture, so large areas do not look flat.
void add_grain(cairo_surface_t* s, double amount, std::uint32_t seed);

}  // namespace art
