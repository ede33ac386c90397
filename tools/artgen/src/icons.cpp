/*
 * Paints the small game symbols as cairo paths: elements, warning signs, action badges and the
 * selection arrow. Apart from the last-round sign, each public function saves the context, moves
 * to (x, y), draws in fixed box coordinates and restores the state. Pictures are built from back
 * to front: a shape is stroked in ink, its path kept and filled, and details go on top. The
 * helpers in the unnamed namespace rely on the transform their public caller has set.
 */
#include "icons.hpp"

#include <cmath>

#include "draw.hpp"

namespace art {

namespace {

void water_drop(cairo_t* cr) {
  // The outline is needed twice, for stroke and fill and again as a clip for the wave, and the
  // path is used up in between.
  auto shape = [&] {
    cairo_move_to(cr, 20, 0.8);
    cairo_curve_to(cr, 23, 6, 29, 9.5, 29, 15.2);
    cairo_curve_to(cr, 29, 20.2, 25, 23.2, 20, 23.2);
    cairo_curve_to(cr, 15, 23.2, 11, 20.2, 11, 15.2);
    cairo_curve_to(cr, 11, 9.5, 17, 6, 20, 0.8);
    cairo_close_path(cr);
  };
  shape();
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.6);
  // A stroke is centred on its path, so 1.3 of the 2.6 units lie inside and are covered by the
  // fill that follows; a rim of 1.3 stays visible.
  cairo_stroke_preserve(cr);
  fill_light(cr, 12, 6, 28, 23, pal::water_light, pal::water, pal::water_dark);
  cairo_new_path(cr);
  // A wave across the lower half, and the glint of light at the upper left.
  cairo_save(cr);
  shape();
  cairo_clip(cr);
  cairo_move_to(cr, 10, 18);
  cairo_curve_to(cr, 14, 15.5, 17, 20.5, 20.5, 18);
  cairo_curve_to(cr, 24, 15.5, 26, 20, 30, 17.5);
  cairo_line_to(cr, 30, 25);
  cairo_line_to(cr, 10, 25);
  cairo_close_path(cr);
  set(cr, pal::water_dark, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_move_to(cr, 15.2, 16.5);
  cairo_curve_to(cr, 15, 13, 16.5, 10.5, 18.5, 8);
  set(cr, pal::white, 0.9);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
}

void flame_path(cairo_t* cr) {
  cairo_move_to(cr, 20, 23.2);
  cairo_curve_to(cr, 14, 23.2, 10.5, 19, 11.2, 14.5);
  cairo_curve_to(cr, 11.6, 11.5, 13.5, 9.5, 13, 6.5);
  cairo_curve_to(cr, 16.5, 8.5, 17.5, 11, 17.6, 12.5);
  cairo_curve_to(cr, 17.5, 8, 18.8, 4, 22, 0.8);
  cairo_curve_to(cr, 23, 5, 26, 7.5, 26, 11.2);
  cairo_curve_to(cr, 27, 9.5, 27.6, 8, 27.8, 6.2);
  cairo_curve_to(cr, 30, 9.5, 29.5, 13.5, 29.2, 15.5);
  cairo_curve_to(cr, 29, 20.5, 25.5, 23.2, 20, 23.2);
  cairo_close_path(cr);
}

void fire_flame(cairo_t* cr) {
  flame_path(cr);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke_preserve(cr);
  // The gradient starts low in the flame, so the base looks hottest. The top tip (22, 0.8) is
  // about 15.3 units from (20, 16), just beyond the outer circle of 15, where cairo's default
  // padding continues the last colour.
  cairo_pattern_t* p = cairo_pattern_create_radial(19, 19, 1, 20, 16, 15);
  stop(p, 0, pal::fire_core);
  stop(p, 0.45, pal::fire_mid);
  stop(p, 1, pal::fire);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Inner tongue of bright flame.
  cairo_move_to(cr, 20, 21.5);
  cairo_curve_to(cr, 16.5, 21.5, 15.5, 18.5, 16.5, 16);
  cairo_curve_to(cr, 17.5, 14, 19, 12.5, 20.2, 9.5);
  cairo_curve_to(cr, 21.5, 12.5, 24.5, 14.5, 24.2, 17.5);
  cairo_curve_to(cr, 24, 20, 22.5, 21.5, 20, 21.5);
  cairo_close_path(cr);
  set(cr, pal::fire_core);
  cairo_fill(cr);
  cairo_arc(cr, 19.5, 18.5, 1.6, 0, 2 * M_PI);
  set(cr, pal::white, 0.8);
  cairo_fill(cr);
}

void leaf_shape(cairo_t* cr) {
  cairo_move_to(cr, 10, 19);
  cairo_curve_to(cr, 9, 9, 21, 2.5, 34, 2);
  cairo_curve_to(cr, 33, 14, 22, 21.5, 10, 19);
  cairo_close_path(cr);
}

void leaf(cairo_t* cr) {
  // Stalk first, so the blade covers its end.
  // Short enough to stay inside the tile's hexagon where the icon is drawn on a tile.
  cairo_move_to(cr, 11.5, 18);
  cairo_curve_to(cr, 10.5, 19, 9.8, 19.8, 9, 20.5);
  set(cr, pal::ink);
  // Two strokes of one open path make an outlined line: 4.2 of ink under 1.6 of green leaves 1.3
  // showing on each side, like the visible rim of the blade.
  cairo_set_line_width(cr, 4.2);
  cairo_stroke_preserve(cr);
  set(cr, pal::leaf_dark);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  leaf_shape(cr);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke_preserve(cr);
  fill_light(cr, 12, 3, 30, 20, pal::leaf_light, pal::leaf, pal::leaf_dark);
  cairo_new_path(cr);
  // Midrib and veins.
  cairo_move_to(cr, 11, 18);
  cairo_curve_to(cr, 17, 13, 24, 8, 32, 3.5);
  set(cr, pal::leaf_dark);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.9);
  const double vx[] = {16, 21, 26};
  const double vy[] = {14.6, 11.4, 8.2};
  // Each pass adds two veins from a point near the midrib; the first pair runs from (16, 14.6) to
  // (14.5, 10.1) and to (19.5, 16.8). The lines gather in one path and share one stroke.
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, vx[i], vy[i]);
    cairo_line_to(cr, vx[i] - 1.5, vy[i] - 4.5);
    cairo_move_to(cr, vx[i], vy[i]);
    cairo_line_to(cr, vx[i] + 3.5, vy[i] + 2.2);
  }
  cairo_stroke(cr);
  cairo_move_to(cr, 13.5, 13);
  cairo_curve_to(cr, 14.5, 9, 18, 6.5, 22, 5);
  set(cr, pal::white, 0.55);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
}

void crossed_swords(cairo_t* cr) {
  // The second sword is painted whole over the first, so it lies on top at the crossing. Turning
  // by -45 degrees about (22, 22) brings the first tip from (0, -14.5) to about (11.7, 11.7), the
  // upper left.
  for (int side = 0; side < 2; ++side) {
    cairo_save(cr);
    cairo_translate(cr, 22, 22);
    cairo_rotate(cr, side == 0 ? -M_PI / 4 : M_PI / 4);
    // Blade pointing up, hilt down, in local coordinates.
    cairo_move_to(cr, -2.6, 6);
    cairo_line_to(cr, -2.6, -10);
    cairo_line_to(cr, 0, -14.5);
    cairo_line_to(cr, 2.6, -10);
    cairo_line_to(cr, 2.6, 6);
    cairo_close_path(cr);
    set(cr, pal::ink);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    fill_light(cr, -3, -12, 3, 6, pal::white, rgb(200, 210, 222), rgb(130, 140, 160));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -12);
    cairo_line_to(cr, 0, 5);
    set(cr, rgb(120, 130, 150));
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    rounded_rect(cr, -7, 5.5, 14, 3.6, 1.5);  // guard
    fill_outline(cr, pal::gold, 1.6);
    rounded_rect(cr, -1.8, 9, 3.6, 6.5, 1);  // grip
    fill_outline(cr, pal::brown, 1.4);
    cairo_arc(cr, 0, 16.8, 2.1, 0, 2 * M_PI);  // pommel
    fill_outline(cr, pal::gold, 1.4);
    cairo_restore(cr);
  }
}

void arrow_arc(cairo_t* cr, double start, double end, double r) {
  // Arc from start to end angle around the badge centre with an arrowhead at its end.
  cairo_new_path(cr);
  cairo_arc(cr, 22, 22, r, start, end);
  // The tangent fits because cairo_arc runs toward growing angles, clockwise on screen. For end =
  // 1.85 pi and r = 10 the shaft ends near (30.9, 17.5), and the tip, 7 units further along the
  // tangent, falls near (34.1, 23.7).
  const double hx = 22 + r * std::cos(end), hy = 22 + r * std::sin(end);
  const double tx = -std::sin(end), ty = std::cos(end);  // direction of travel
  const double nx = std::cos(end), ny = std::sin(end);
  const double body = 3.0;
  cairo_path_t* arc = cairo_copy_path(cr);
  cairo_new_path(cr);
  // The ink of shaft and head goes down before any white, so the white parts join with no dark
  // line between them. The copied path is replayed because a stroke uses up the current one.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_append_path(cr, arc);
    set(cr, pass == 0 ? pal::ink : pal::white);
    cairo_set_line_width(cr, pass == 0 ? body + 2.6 : body);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
    cairo_move_to(cr, hx + tx * 7, hy + ty * 7);
    cairo_line_to(cr, hx + nx * 6, hy + ny * 6);
    cairo_line_to(cr, hx - nx * 6, hy - ny * 6);
    cairo_close_path(cr);
    if (pass == 0) {
      set(cr, pal::ink);
      cairo_set_line_width(cr, 2.6);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    } else {
      set(cr, pal::white);
      cairo_fill(cr);
    }
  }
  cairo_path_destroy(arc);
}

}  // namespace

// Values of e other than 0, 1 and 2 draw nothing. The round join set here serves the outlines of
// the pictures, whose sharp tips a mitred join would lengthen.
void draw_element(cairo_t* cr, double x, double y, int e, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (e == 0) water_drop(cr);
  if (e == 1) fire_flame(cr);
  if (e == 2) leaf(cr);
  cairo_restore(cr);
}

void draw_warning(cairo_t* cr, double x, double y, int frame) {
  // The sign stands in the band between the tile's count and its element icon (rows 11 to 23 of the
  // 32 x 32 box drawn at the tile's (16, 8)), so the blink never hides either; it grows frame by frame.
  const double height = 9 + 2 * frame;  // outline included
  // Frames 0, 1 and 2 give heights of 9, 11 and 13 and a glow of 0, 0.5 and 1. The base stays at
  // one level, so the sign grows upward and sideways. Other frames would push the colour mix past
  // its ends.
  const double bottom = 23.2, half = height * 0.72;
  const double glow = frame / 2.0;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const std::vector<Pt> tri = {
      {16, bottom - height + 1.3}, {16 + half - 1.3, bottom - 1}, {16 - half + 1.3, bottom - 1}};
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  poly_path(cr, tri);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke_preserve(cr);
  const Rgb face = mix(rgb(236, 150, 30), rgb(255, 226, 70), glow);
  set(cr, face);
  cairo_fill(cr);
  // Exclamation mark: a bar and a dot, on whole pixels.
  const double top = bottom - height + 1.3;
  // The dot stays at row 20 while the bar starts at 18, 17 and 16, which leaves bars 1, 2 and 3
  // pixels tall and a one-pixel gap. The edges are sharp only if the sign is drawn unscaled at
  // whole coordinates.
  const double bar_top = std::round(top + height * 0.32), dot = std::round(bottom - 3.2);
  cairo_rectangle(cr, 15, bar_top, 2, dot - 1 - bar_top);
  cairo_rectangle(cr, 15, dot, 2, 1.4);
  set(cr, pal::ink);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_last_round_sign(cairo_t* cr, double x, double y) {
  // An outlined triangle of whole pixels, the outline one pixel wider on every side than the face.
  for (int pass = 0; pass < 2; ++pass) {
    set(cr, pass == 0 ? rgb(40, 10, 8) : rgb(240, 70, 40));
    const int grow = pass == 0 ? 1 : 0;
    for (int row = 0; row < 10; ++row) {
      // Integer halving gives two rows per width, so the face is 1, 1, 3, 3 and so on up to 9, 9
      // pixels wide. In the first pass the rows are three pixels tall and overlap to form the
      // outline.
      const int half = row / 2 + grow;
      cairo_rectangle(cr, x + 6 - half, y + 1 + row - grow, 1 + 2 * half, 1 + 2 * grow);
    }
    cairo_fill(cr);
  }
}

void draw_move_icon(cairo_t* cr, double x, double y, int n, double scale) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // Discs of shrinking radius cover each other and leave rings: ink from 21.5 to 20, gold down to
  // 16.6, ink down to 15.5, then the coloured face.
  cairo_arc(cr, 22, 22, 21.5, 0, 2 * M_PI);
  set(cr, pal::ink);
  cairo_fill(cr);
  cairo_arc(cr, 22, 22, 20, 0, 2 * M_PI);
  fill_light(cr, 4, 4, 40, 40, pal::gold_light, pal::gold, pal::gold_dark);
  cairo_new_path(cr);
  cairo_arc(cr, 22, 22, 16.6, 0, 2 * M_PI);
  set(cr, pal::ink);
  cairo_fill(cr);
  const Rgb face = n == 0 ? rgb(190, 54, 44) : rgb(40, 132, 146);
  cairo_arc(cr, 22, 22, 15.5, 0, 2 * M_PI);
  fill_light(cr, 8, 8, 36, 36, lighten(face, 0.25), face, darken(face, 0.35));
  cairo_new_path(cr);
  if (n == 0) {
    crossed_swords(cr);
  } else {
    arrow_arc(cr, M_PI * 1.05, M_PI * 1.85, 10);
    arrow_arc(cr, M_PI * 0.05, M_PI * 0.85, 10);
  }
  cairo_restore(cr);
}

void draw_arrow(cairo_t* cr, double x, double y, double scale) {
  // A short wide arrowhead in the picture's lowest rows: drawn at the tile's (24, 0..8), it points at the
  // tile from below its count, which it never covers.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  // With 1.2 units of outline outside the path, the tip reaches 27.8 in a box 28 high. The round
  // join matters here: a mitred tip would reach about 28.3 and be cut off.
  const std::vector<Pt> shape = {{1.6, 20.2}, {14.4, 20.2}, {8, 26.6}};
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  poly_path(cr, shape);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke_preserve(cr);
  fill_light(cr, 2, 20, 14, 27, pal::gold_light, pal::gold, pal::gold_dark);
  cairo_new_path(cr);
  cairo_move_to(cr, 4, 21.6);
  cairo_line_to(cr, 9.5, 21.6);
  set(cr, pal::white, 0.85);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace art
