/*
 * Paints the game's interface pictures with cairo: buttons, gear, title, status panel and the menu
 * and map backgrounds. The buttons, gear, title, panel and water move the origin to x, y between a
 * save and a restore, so their numbers are local pixels and the caller's settings come back; the
 * menu background paints from the current origin and leaves its last settings behind. Pictures are
 * layered from back to front, so the order of calls decides what covers what. Text is measured in
 * the font last put into use, so a font must be chosen before a width or height is asked for.
 */
#include "ui.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "draw.hpp"
#include "icons.hpp"
#include "snakes.hpp"
#include "text.hpp"
#include "tile.hpp"
#include "words.hpp"

namespace art {

namespace {

constexpr Shades kArrowGold{pal::gold_light, pal::gold, pal::gold_dark};

// A plate sunk into a surface: shadow on its upper left inner edge, light on the lower right.
void recessed(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face) {
  // Three nested shapes make the bevel. This light one reaches one pixel past the plate on all
  // sides, the ink one covers it except along the right and bottom, and the face then leaves one
  // pixel of ink at the left and top.
  rounded_rect(cr, x - 1, y - 1, w + 2, h + 2, r + 1);
  set(cr, lighten(pal::slate_light, 0.25));
  cairo_fill(cr);
  rounded_rect(cr, x - 1, y - 1, w + 1, h + 1, r + 0.5);
  set(cr, pal::ink);
  cairo_fill(cr);
  rounded_rect(cr, x, y, w, h, r);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + h);
  stop(p, 0, darken(face, 0.35));
  stop(p, 0.35, face);
  stop(p, 1, lighten(face, 0.06));
  // The context takes its own reference to the pattern, so the destroy after the fill only drops
  // the one held here.
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Faint snake-scale pattern engraved into a plate.
void scales(cairo_t* cr, double x, double y, double w, double h, double size, Rgb c, double alpha) {
  cairo_save(cr);
  set(cr, c, alpha);
  cairo_set_line_width(cr, 1.0);
  int row = 0;
  // Rows lie half a scale apart and odd rows shift by half a scale: at size 16 the arcs have
  // radius 8, rows are 8 apart and odd rows start 8 to the right. Both loops run past the plate so
  // its edges are covered, which means the caller has to clip.
  for (double yy = y; yy < y + h + size; yy += size * 0.5, ++row) {
    for (double xx = x + (row % 2 ? size / 2 : 0) - size; xx < x + w + size; xx += size) {
      // Without a new sub-path cairo would join each arc to the end of the one before with a
      // straight line. The angles 0 to pi give the lower half of the circle, since y grows
      // downward.
      cairo_new_sub_path(cr);
      cairo_arc(cr, xx, yy, size / 2, 0, M_PI);
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Outlines pointy rows of hexagons over a w by h area: columns are one size apart, rows three
// quarters of a size, so size 64 gives a row every 48 pixels. Starting at -1 and running past the
// far edges leaves no bare margin.
void hex_grid(cairo_t* cr, int w, int h, double size, Rgb c, double alpha, double line) {
  cairo_save(cr);
  set(cr, c, alpha);
  cairo_set_line_width(cr, line);
  for (int row = -1; row * size * 0.75 < h + size; ++row) {
    for (int col = -1; col * size < w + size; ++col) {
      // For row -1 the remainder is -1, which still counts as true, so that row is shifted like
      // the other odd ones.
      const double x = col * size + (row % 2 ? size / 2 : 0), y = row * size * 0.75;
      poly_path(cr, hex_corners(x, y, size));
    }
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Draws one state of a button; the lit and unlit states share the same geometry, so one can
// replace the other without the label or gems moving. The plate is inset by 4 pixels on each side,
// and that margin is where the halo shows when lit.
void draw_button(cairo_t* cr, double x, double y, const std::string& label, bool lit) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const double m = 4;
  if (lit) {
    // A bright halo round the button; it must be opaque to survive the colour key.
    rounded_rect(cr, 0.5, 0.5, kButtonW - 1, kButtonH - 1, 24);
    set(cr, pal::gold_dark);
    cairo_fill(cr);
    rounded_rect(cr, 1.8, 1.8, kButtonW - 3.6, kButtonH - 3.6, 23);
    set(cr, pal::gold_light);
    cairo_fill(cr);
  }
  const Rgb face = lit ? rgb(46, 112, 124) : pal::slate;
  const Rgb rim = lit ? lighten(pal::gold, 0.25) : pal::gold;
  bevel_plate(cr, m, m, kButtonW - 2 * m, kButtonH - 2 * m, 19, face, rim, 4);
  // Gloss on the upper half of the face.
  rounded_rect(cr, m + 10, m + 8, kButtonW - 2 * m - 20, (kButtonH - 2 * m) / 2 - 8, 10);
  set(cr, pal::white, lit ? 0.12 : 0.06);
  cairo_fill(cr);
  gem(cr, 34, kButtonH / 2.0, 20, owner_shades(1), lit);
  gem(cr, kButtonW - 34, kButtonH / 2.0, 20, owner_shades(2), lit);
  font().use(cr, 3);
  // Between the gems, in every language: a label that does not fit stops the build naming it.
  constexpr double kRoom = kButtonW - 2 * (34 + 20 + 6);
  // Each gem takes 34 + 20 + 6 = 60 pixels from its end of the button, so 360 - 120 = 240 remain.
  // The width depends on the font chosen just above.
  if (text_width(cr, label) > kRoom) {
    std::fprintf(stderr, "kessarine-artgen: the button label \"%s\" is %.0f pixels wide; %.0f fit\n",
                 label.c_str(), text_width(cr, label), kRoom);
    std::exit(1);
  }
  const double bx = centred_x(cr, label, kButtonW / 2.0);
  const double by = centred_baseline(cr, kButtonH / 2.0);
  // The ink copy, 3 pixels down and right, is the drop shadow and must come before the label
  // itself.
  draw_text_outlined(cr, label, bx + 3, by + 3, pal::ink, pal::ink, 3);
  draw_text_outlined(cr, label, bx, by, lit ? pal::white : pal::cream, pal::ink, 3);
  cairo_restore(cr);
}

void draw_gear(cairo_t* cr, double x, double y, bool lit) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const double c = kGearSize / 2.0;
  if (lit) {
    // The halo has radius 31.5, while the rim stroked later at radius 29 and 3 wide reaches 30.5,
    // so one pixel of halo stays visible.
    cairo_arc(cr, c, c, c - 0.5, 0, 2 * M_PI);
    set(cr, pal::gold_light);
    cairo_fill(cr);
  }
  cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
  fill_light(cr, 0, 0, kGearSize, kGearSize, lit ? rgb(70, 140, 152) : pal::slate_light,
             lit ? rgb(46, 112, 124) : pal::slate, pal::slate_dark);
  // Empties the path first, or the rim's arc would be joined by a line to any point left over from
  // the fill.
  cairo_new_path(cr);
  cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
  set(cr, lit ? lighten(pal::gold, 0.25) : pal::gold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Eight square teeth round a wheel, a hole in the middle.
  constexpr int kTeeth = 8;
  const double outer = 22, inner = 16.5, hole = 6;
  cairo_new_path(cr);
  for (int t = 0; t < kTeeth; ++t) {
    const double a0 = 2 * M_PI * t / kTeeth, step = 2 * M_PI / kTeeth;
    // Each tooth takes 45 degrees of the wheel. It spans 13.5 degrees either side of its middle at
    // the root and 9 at the tip, so it tapers; the line to the next tooth's first point bridges
    // the 18 degrees between them.
    const double edges[4][2] = {{inner, a0 - step * 0.30},
                                {outer, a0 - step * 0.20},
                                {outer, a0 + step * 0.20},
                                {inner, a0 + step * 0.30}};
    for (const auto& e : edges) cairo_line_to(cr, c + e[0] * std::cos(e[1]), c + e[0] * std::sin(e[1]));
  }
  cairo_close_path(cr);
  // The hole needs its own sub-path, otherwise a line would run to it from the teeth. With the
  // even-odd rule the area inside both outlines stays unfilled, and the plate shows through.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, c, c, hole, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_pattern_t* p =
      light_gradient(c - outer, c - outer, c + outer, c + outer, pal::gold_light, pal::gold, pal::gold_dark);
  cairo_set_source(cr, p);
  // Keeps the path so that the ink stroke below can outline both the teeth and the hole.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A word in gilded letters with an outline and a deep extrusion toward the lower right.
void gilded_word(cairo_t* cr, const std::string& word, double x, double baseline, int k) {
  // Goes from the farthest copy to the nearest, so each covers the one behind it and the steps
  // read as one solid side. With k = 7 the extrusion is 14 pixels deep. The caller must already
  // have put the font for k into use.
  for (int d = 2 * k; d >= 1; --d)
    draw_text_outlined(cr, word, x + d, baseline + d, pal::slate_dark, pal::ink, k);
  draw_text_outlined(cr, word, x, baseline, pal::gold, pal::ink, k);
  const double top = baseline - cap_height(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  // The flat gold word supplies the outline; the letter shapes then become a clip, so the gradient
  // and the light band stay inside them. The restore at the end lifts that clip.
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, word.c_str());
  cairo_clip(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, baseline);
  stop(p, 0, pal::gold_light);
  stop(p, 0.55, pal::gold);
  stop(p, 1, pal::gold_dark);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // A band of light across the upper part of the letters.
  cairo_rectangle(cr, x, top + k, text_width(cr, word) + k, k);
  set(cr, pal::white, 0.5);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Fits both words of the title on one line at the largest scale that leaves room, above a pair of
// ribbons drawn first so that the letters cover them.
void draw_logo(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Two rival snakes, one of each player's colour, meet under the title.
  draw_snake_ribbon(cr, {{84, 190}, {128, 178}, {176, 194}, {226, 176}, {272, 188}, {316, 168}}, 21, 0, 1.0);
  // The first path reflected about the middle, x = 360: 84 becomes 636 and 316 becomes 404,
  // leaving 88 pixels between the two ends.
  draw_snake_ribbon(cr, {{636, 190}, {592, 178}, {544, 194}, {494, 176}, {448, 188}, {404, 168}}, 21, 1, 1.0);

  const std::string first = "Brovak", second = "Kessarine";
  int k = 7;
  double w1 = 0, w2 = 0, gap = 0;
  // Tries scales from 7 downward and stops at the first whose width is at most 720 - 40 = 680. On
  // that break the font in use, both widths and the gap all belong to the same k, which the
  // centring and the drawing below rely on.
  for (; k > 2; --k) {
    font().use(cr, k);
    w1 = text_width(cr, first);
    w2 = text_width(cr, second);
    gap = 5 * k;
    if (w1 + gap + w2 <= kLogoW - 40) break;
  }
  const double left = std::round((kLogoW - (w1 + gap + w2)) / 2);
  const double baseline = std::round(22 + cap_height(cr) + k);
  gilded_word(cr, first, left, baseline, k);
  gilded_word(cr, second, left + w1 + gap, baseline, k);
  cairo_restore(cr);
}

// Builds the panel from nested outlines, then cuts the sockets and plates into its face. The plate
// and socket positions must agree with where the game later writes its numbers and puts its icons.
void draw_panel(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  const double W = kPanelW, H = kPanelH, r = 26;
  // Outline inset by the given amount at the sides and bottom but not at the top, which stays at y
  // = 0, so the rim is open there. The lower corners keep their centres and only lose radius, 26
  // down to 18 for an inset of 8, so the layers stay parallel.
  auto shape = [&](double in) {
    cairo_new_path(cr);
    cairo_move_to(cr, in, 0);
    cairo_line_to(cr, W - in, 0);
    cairo_arc(cr, W - r, H - r, r - in, 0, M_PI / 2);
    cairo_arc(cr, r, H - r, r - in, M_PI / 2, M_PI);
    cairo_close_path(cr);
  };
  shape(0);
  set(cr, pal::ink);
  cairo_fill(cr);
  shape(2);
  fill_light(cr, 0, 0, W * 0.5, H * 1.4, pal::gold_light, pal::gold, pal::gold_dark);
  cairo_new_path(cr);
  shape(7);
  set(cr, pal::ink);
  cairo_fill(cr);
  cairo_save(cr);
  // Lifts the face by one pixel, which leaves a thicker ink line below it than at the sides. The
  // path is not part of the saved state, so it survives the restore.
  cairo_translate(cr, 0, -1);
  shape(8);
  cairo_restore(cr);
  cairo_save(cr);
  // Keeps the outline for the fill and also holds the scales, which overrun their area, inside the
  // face.
  cairo_clip_preserve(cr);
  fill_light(cr, 0, 0, W * 0.4, H * 1.3, pal::slate_light, pal::slate, pal::slate_dark);
  cairo_new_path(cr);
  scales(cr, 0, 0, W, H, 16, pal::slate_light, 0.35);
  cairo_restore(cr);

  // Sockets of the two action icons.
  for (double cx : {38.0, 202.0}) {
    // Light, ink and a dark gradient, each disc smaller than the last; the ink one sits half a
    // pixel up and left, so the light edge shows at the lower right. The centres 38 and 202 are
    // equally far from the middle, 120.
    cairo_arc(cr, cx, 52, 24.5, 0, 2 * M_PI);
    set(cr, lighten(pal::slate_light, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, cx - 0.5, 51.5, 24, 0, 2 * M_PI);
    set(cr, pal::ink);
    cairo_fill(cr);
    cairo_arc(cr, cx, 52, 22.8, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, 29, cx, 75);
    stop(p, 0, pal::ink);
    stop(p, 1, pal::slate_dark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }

  // Round number plate with its label; the game writes whose turn it is under the number.
  recessed(cr, 70, 5, 100, 66, 10, pal::slate_dark);
  font().use(cr, 1);
  const std::string round = Tr("Round");
  draw_text(cr, round, centred_x(cr, round, 120), 17, pal::gold);

  // The three totals, each on one plate with its own element: fire left, leaf right, water below.
  // The game centres the numbers on x 40, 194 and 116.
  recessed(cr, 8, 83, 100, 34, 9, pal::slate_dark);
  recessed(cr, 132, 83, 100, 34, 9, pal::slate_dark);
  recessed(cr, 82, 129, 90, 31, 9, pal::slate_dark);
  draw_element(cr, 66, 88, 1);
  draw_element(cr, 128, 88, 2);
  draw_element(cr, 128, 133, 0);
  // Arrows of the cycle, each from an element to the one it beats.
  curved_arrow(cr, {97, 100}, {134, 100}, 0, kArrowGold, 3.0);   // fire beats leaf
  curved_arrow(cr, {150, 113}, {150, 133}, 0, kArrowGold, 3.0);  // leaf beats water
  curved_arrow(cr, {84, 147}, {52, 119}, -8, kArrowGold, 3.0);   // water beats fire
  cairo_restore(cr);
}

void draw_menu_background(cairo_t* cr, int w, int h) {
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.45, h * 0.4, 50, w * 0.5, h * 0.5, w * 0.75);
  stop(p, 0, rgb(250, 242, 218));
  stop(p, 0.55, rgb(240, 226, 188));
  stop(p, 1, rgb(188, 154, 104));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // Faint hex pattern, like a map drawn on the parchment.
  hex_grid(cr, w, h, 64, pal::parchment_dark, 0.22, 1.5);
  // Soft blotches of age.
  Rng rng(7);
  // The generator starts from a fixed number, so the blotches depend on the order of these draws;
  // an extra draw would move the ones after it.
  for (int i = 0; i < 26; ++i) {
    const double bx = rng.uniform(0, w), by = rng.uniform(0, h), br = rng.uniform(30, 110);
    cairo_pattern_t* b = cairo_pattern_create_radial(bx, by, 0, bx, by, br);
    stop(b, 0, pal::parchment_dark, 0.10);
    stop(b, 1, pal::parchment_dark, 0);
    cairo_set_source(cr, b);
    cairo_paint(cr);
    cairo_pattern_destroy(b);
  }
  // A frame of two lines with gems in the corners.
  cairo_rectangle(cr, 14, 14, w - 28, h - 28);
  set(cr, pal::brown, 0.75);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 22, 22, w - 44, h - 44);
  set(cr, pal::brown, 0.5);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const Shades gems[4] = {owner_shades(1), owner_shades(2), owner_shades(2), owner_shades(1)};
  // The gems sit at 18, midway between the frame lines at 14 and 22. The .0 makes the sums
  // doubles, as braces do not allow an int variable to be narrowed into one.
  const Pt corners[4] = {{18, 18}, {w - 18.0, 18}, {18, h - 18.0}, {w - 18.0, h - 18.0}};
  for (int i = 0; i < 4; ++i) gem(cr, corners[i].x, corners[i].y, 26, gems[i], false);
  cairo_surface_t* s = cairo_get_target(cr);
  add_grain(s, 0.025, 11);
}

// Fills the given rectangle only: the clip cuts off ripples that run over its edges.
void draw_water(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  cairo_translate(cr, x, y);
  cairo_pattern_t* p =
      cairo_pattern_create_radial(w * 0.4, h * 0.35, 40, w * 0.5, h * 0.5, std::max(w, h) * 0.8);
  stop(p, 0, rgb(26, 50, 60));
  stop(p, 1, rgb(12, 24, 32));
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  // Ripples on deep water: short lit crests, shadowed below.
  Rng rng(5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // One ripple for each 1870 square pixels, so density is the same at any size: 1024 by 768 gives
  // 420, the fraction being dropped.
  const int ripples = static_cast<int>(w * h / 1870);
  for (int i = 0; i < ripples; ++i) {
    // Starting up to 20 pixels left of the edge lets some ripples enter from outside, so the left
    // side does not look emptier.
    const double rx = rng.uniform(-20, w), ry = rng.uniform(0, h), len = rng.uniform(14, 46);
    cairo_move_to(cr, rx, ry);
    cairo_curve_to(cr, rx + len * 0.3, ry - 2.5, rx + len * 0.7, ry - 2.5, rx + len, ry);
    set(cr, rgb(70, 110, 122), rng.uniform(0.10, 0.22));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, rx + 2, ry + 2.5);
    cairo_curve_to(cr, rx + len * 0.3, ry + 0.5, rx + len * 0.7, ry + 0.5, rx + len - 2, ry + 2.5);
    set(cr, rgb(6, 14, 20), 0.25);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// The grain goes on after the water and is given the target surface itself, not the w by h area.
// The surface is only borrowed from the context, so it is not destroyed here.
void draw_map_background(cairo_t* cr, int w, int h) {
  draw_water(cr, 0, 0, w, h);
  add_grain(cairo_get_target(cr), 0.012, 13);
}

}  // namespace art
