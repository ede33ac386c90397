/*
 * Paints one hexagonal land tile with cairo as a stack of layers, each covering part of the one
 * before: ink outline, owner-coloured rim, clipped land, number plate, then pips. The tile index
 * selects both the terrain painter and its age, and the age changes the colours as well as the
 * details scattered on top. The terrain painters share a random generator passed by reference, so
 * adding, removing or reordering a draw from it shifts the scatter that follows. The helpers build
 * paths in tile coordinates on one cairo context and rely on the current path being empty when
 * they start.
 */
#include "tile.hpp"

#include <cmath>

#include "draw.hpp"

namespace art {

namespace {

constexpr double kRimOuter = 1.3;  // dark outline around the whole tile
constexpr double kRimInner = 5.4;  // owner rim between outline and land
// Must stay larger than kRimInner: the 1.2 units between the two keep the ink fill and show as a
// dark line between rim and land.
constexpr double kLandInset = 6.6;

// The blades fan out because the base offset is i * 1.2 and the tip offset i * 3.0, so the outer
// two start 1.2 from x and end 3 from it. They form one path and are stroked together; a thinner
// light blade then goes over the left side as a highlight.
void grass_tuft(cairo_t* cr, double x, double y, double h, Rgb dark, Rgb light) {
  cairo_set_line_width(cr, 1.1);
  for (int i = -1; i <= 1; ++i) {
    cairo_move_to(cr, x + i * 1.2, y);
    cairo_curve_to(cr, x + i * 1.6, y - h * 0.5, x + i * 2.6, y - h * 0.8, x + i * 3.0, y - h);
  }
  set(cr, dark);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.8);
  cairo_move_to(cr, x - 0.6, y - 0.5);
  cairo_curve_to(cr, x - 1.0, y - h * 0.5, x - 1.8, y - h * 0.7, x - 2.2, y - h * 0.85);
  set(cr, light, 0.8);
  cairo_stroke(cr);
}

// Petals sit 72 degrees apart and are filled one by one, since cairo_arc would otherwise draw a
// joining line from the end of the previous petal. The centre comes last to cover where they meet.
void flower(cairo_t* cr, double x, double y, Rgb petal, Rgb centre) {
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * M_PI / 5;
    cairo_arc(cr, x + 1.3 * std::cos(a), y + 1.3 * std::sin(a), 1.0, 0, 2 * M_PI);
    set(cr, petal);
    cairo_fill(cr);
  }
  cairo_arc(cr, x, y, 0.8, 0, 2 * M_PI);
  set(cr, centre);
  cairo_fill(cr);
}

void meadow(cairo_t* cr, int age, Rng& rng) {
  const Shades g = land_shades(0, age);
  // Soft rolling patches of lighter and darker grass.
  for (int i = 0; i < 7; ++i) {
    const double x = rng.uniform(6, 58), y = rng.uniform(8, 58);
    // The scale applies while the arc is added, and cairo_restore does not drop the path, so the
    // fill after it gets a flattened ellipse. The same pattern makes the other ellipses here.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, rng.uniform(6, 11), 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, i % 2 ? g.light : g.dark, 0.28);
    cairo_fill(cr);
  }
  const int tufts = age == 2 ? 9 : 14;
  for (int i = 0; i < tufts; ++i) {
    grass_tuft(cr, rng.uniform(8, 56), rng.uniform(14, 60), rng.uniform(4, 6.5), darken(g.dark, 0.15),
               g.light);
  }
  if (age == 0) {
    const Rgb petals[] = {pal::white, rgb(255, 226, 90), rgb(250, 180, 210)};
    for (int i = 0; i < 7; ++i) {
      flower(cr, rng.uniform(9, 55), rng.uniform(14, 58), petals[i % 3], rgb(240, 170, 40));
    }
  } else if (age == 1) {
    for (int i = 0; i < 9; ++i) {  // golden seed heads
      const double x = rng.uniform(9, 55), y = rng.uniform(14, 58);
      cairo_move_to(cr, x, y + 3);
      cairo_line_to(cr, x + 0.6, y);
      set(cr, darken(g.dark, 0.1));
      cairo_set_line_width(cr, 0.9);
      cairo_stroke(cr);
      cairo_save(cr);
      cairo_translate(cr, x + 0.7, y - 1);
      cairo_scale(cr, 1.0, 1.7);
      cairo_arc(cr, 0, 0, 1.1, 0, 2 * M_PI);
      cairo_restore(cr);
      set(cr, rgb(236, 196, 76));
      cairo_fill(cr);
    }
  } else {
    for (int i = 0; i < 6; ++i) {  // bare, cracked earth between the dry grass
      const double x = rng.uniform(10, 54), y = rng.uniform(16, 56);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + rng.uniform(-4, 4), y + rng.uniform(1, 3));
      cairo_line_to(cr, x + rng.uniform(-5, 5), y + rng.uniform(3, 5));
      set(cr, darken(g.dark, 0.2), 0.7);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
}

void pool(cairo_t* cr, double x, double y, double rx, double ry, Rgb water, Rgb ground_dark, bool dry) {
  auto ellipse = [&](double dx, double dy, double sx, double sy) {
    cairo_save(cr);
    cairo_translate(cr, x + dx, y + dy);
    cairo_scale(cr, rx * sx, ry * sy);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  };
  // Sunk into the ground: its upper left bank lies in shadow, the lower right bank catches the light.
  ellipse(0.6, 0.8, 1.08, 1.15);
  set(cr, lighten(ground_dark, 0.35), 0.8);
  cairo_fill(cr);
  ellipse(-0.5, -0.6, 1.04, 1.1);
  set(cr, darken(ground_dark, 0.25));
  cairo_fill(cr);
  ellipse(0, 0, 1, 1);
  cairo_pattern_t* p = cairo_pattern_create_linear(x - rx, y - ry, x + rx, y + ry);
  stop(p, 0, darken(water, 0.25));
  stop(p, 1, lighten(water, 0.2));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A dry pool gets cracks instead of a glint. Each later move_to returns to a corner of the first
  // line, so the branches join it.
  if (dry) {
    cairo_set_line_width(cr, 0.7);
    set(cr, darken(water, 0.45));
    cairo_move_to(cr, x - rx * 0.7, y - ry * 0.1);
    cairo_line_to(cr, x - rx * 0.1, y + ry * 0.3);
    cairo_line_to(cr, x + rx * 0.2, y - ry * 0.4);
    cairo_move_to(cr, x - rx * 0.1, y + ry * 0.3);
    cairo_line_to(cr, x + rx * 0.1, y + ry * 0.8);
    cairo_move_to(cr, x + rx * 0.2, y - ry * 0.4);
    cairo_line_to(cr, x + rx * 0.7, y);
    cairo_stroke(cr);
  } else {
    cairo_move_to(cr, x - rx * 0.4, y - ry * 0.15);
    cairo_line_to(cr, x + rx * 0.1, y - ry * 0.15);
    set(cr, pal::white, 0.55);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
  }
}

void reeds(cairo_t* cr, double x, double y, int age, Rng& rng) {
  const Rgb stalk = age == 0 ? rgb(60, 124, 58) : age == 1 ? rgb(104, 120, 52) : rgb(130, 108, 70);
  const int n = 3;
  for (int i = 0; i < n; ++i) {
    const double bx = x + (i - 1) * 2.2, h = rng.uniform(8, 12);
    // Stalks lean outwards by -1.5, 0 and 1.5; at age 2 the added 2.5 makes that 1, 2.5 and 4, so
    // the whole clump droops to the right.
    const double lean = (i - 1) * 1.5 + (age == 2 ? 2.5 : 0);
    cairo_move_to(cr, bx, y);
    cairo_curve_to(cr, bx, y - h * 0.5, bx + lean * 0.5, y - h * 0.8, bx + lean, y - h);
    set(cr, darken(stalk, 0.35));
    cairo_set_line_width(cr, 1.6);
    // Keeping the path lets the narrower stroke follow the same curve, leaving 0.4 of dark edge on
    // either side.
    cairo_stroke_preserve(cr);
    set(cr, stalk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    if (age >= 1 && i != 1) {  // cattails once ripe
      cairo_save(cr);
      cairo_translate(cr, bx + lean * 0.85, y - h * 0.85);
      cairo_scale(cr, 1.0, 2.2);
      cairo_arc(cr, 0, 0, 1.2, 0, 2 * M_PI);
      cairo_restore(cr);
      set(cr, age == 1 ? rgb(120, 72, 40) : rgb(96, 70, 50));
      cairo_fill(cr);
    }
  }
}

// Pools have fixed places and cover the hummocks, reeds stand in front of the pools, and the loose
// tufts go over everything.
void marsh(cairo_t* cr, int age, Rng& rng) {
  const Shades g = land_shades(1, age);
  for (int i = 0; i < 8; ++i) {  // mossy hummocks
    const double x = rng.uniform(6, 58), y = rng.uniform(10, 58);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, rng.uniform(3, 6), 0, 2 * M_PI);
    cairo_restore(cr);
    set(cr, i % 2 ? g.light : g.dark, 0.35);
    cairo_fill(cr);
  }
  const Rgb water = age == 0 ? rgb(72, 150, 186) : age == 1 ? rgb(84, 126, 132) : rgb(112, 94, 70);
  const bool dry = age == 2;
  pool(cr, 19, 29, 8.5, 3.6, water, g.dark, dry);
  pool(cr, 45, 44, 9.5, 4.0, water, g.dark, dry);
  pool(cr, 26, 52, 6.5, 2.8, water, g.dark, dry);
  pool(cr, 50, 27, 5.0, 2.4, water, g.dark, dry);
  reeds(cr, 11, 42, age, rng);
  reeds(cr, 33, 38, age, rng);
  reeds(cr, 54, 36, age, rng);
  reeds(cr, 40, 59, age, rng);
  for (int i = 0; i < 10; ++i) {
    grass_tuft(cr, rng.uniform(8, 56), rng.uniform(16, 60), rng.uniform(3, 4.5), darken(g.dark, 0.2),
               g.light);
  }
}

void rock(cairo_t* cr, double x, double y, double r, Rgb stone, Rng& rng) {
  std::vector<Pt> pts;
  for (int i = 0; i < 7; ++i) {
    // Seven steps of 30 degrees run from pi to 2 pi. With y growing downwards the sine is negative
    // here, so the points arch above y, and the first and last lie on y to form the flat base.
    // With r 4 the top is at most 4 * 1.05 * 0.8 = 3.36 high.
    const double a = M_PI + i * M_PI / 6;  // the upper half, flat bottom
    const double rr = r * rng.uniform(0.75, 1.05);
    pts.push_back({x + rr * std::cos(a), y + rr * 0.8 * std::sin(a)});
  }
  // Cast shadow to the lower right.
  cairo_save(cr);
  cairo_translate(cr, x + r * 0.35, y + 0.8);
  cairo_scale(cr, r * 1.1, r * 0.35);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  set(cr, pal::ink, 0.25);
  cairo_fill(cr);
  poly_path(cr, pts);
  fill_light(cr, x - r, y - r, x + r * 0.6, y + r * 0.3, lighten(stone, 0.35), stone, darken(stone, 0.35));
  set(cr, darken(stone, 0.6));
  cairo_set_line_width(cr, 0.8);
  // Strokes the outline still in place after fill_light, so no new path may be started in between.
  cairo_stroke(cr);
}

void hills(cairo_t* cr, int age, Rng& rng) {
  const Shades g = land_shades(2, age);
  // Mounds: lit on their upper left flank, shaded on the lower right.
  const Pt mounds[] = {{20, 30}, {44, 24}, {36, 50}, {12, 52}, {56, 46}};
  for (const Pt& m : mounds) {
    const double r = rng.uniform(9, 13);
    cairo_save(cr);
    cairo_translate(cr, m.x, m.y);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(m.x - r, m.y - r * 0.6, m.x + r, m.y + r * 0.6);
    stop(p, 0, lighten(g.light, 0.15), 0.9);
    // The lower opacity in the middle lets the land colour through, so a mound blends in between
    // its lit and shaded flanks.
    stop(p, 0.55, g.base, 0.6);
    stop(p, 1, g.dark, 0.9);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  for (int i = 0; i < 18; ++i) {  // gravel
    cairo_arc(cr, rng.uniform(8, 56), rng.uniform(12, 60), rng.uniform(0.4, 0.8), 0, 2 * M_PI);
    set(cr, i % 2 ? darken(g.dark, 0.2) : g.light, 0.8);
    cairo_fill(cr);
  }
  const Rgb stone = age == 2 ? rgb(136, 128, 124) : rgb(150, 146, 140);
  rock(cr, 14, 40, 5.5, stone, rng);
  rock(cr, 52, 33, 4.5, stone, rng);
  rock(cr, 30, 60, 4.0, stone, rng);
  rock(cr, 44, 55, 3.5, stone, rng);
  rock(cr, 22, 22, 3.0, stone, rng);
  if (age == 0) {
    for (int i = 0; i < 5; ++i) {
      grass_tuft(cr, rng.uniform(10, 54), rng.uniform(20, 58), 4.5, rgb(62, 120, 48), rgb(140, 196, 90));
    }
  } else if (age == 1) {
    for (int i = 0; i < 4; ++i) {
      grass_tuft(cr, rng.uniform(10, 54), rng.uniform(20, 58), 4, rgb(110, 116, 50), rgb(176, 180, 96));
    }
  } else {
    set(cr, darken(g.dark, 0.3), 0.8);
    cairo_set_line_width(cr, 0.8);
    for (int i = 0; i < 4; ++i) {
      const double x = rng.uniform(12, 52), y = rng.uniform(18, 56);
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x + 3, y + 1.5);
      cairo_line_to(cr, x + 4, y + 4);
      cairo_move_to(cr, x + 3, y + 1.5);
      cairo_line_to(cr, x + 6, y + 1);
      cairo_stroke(cr);
    }
  }
}

// Age 0 already shows one pip and age 2 shows three, stacked upwards at y 44, 37.5 and 31. The
// spacing of 6.5 leaves 0.3 between ink discs of radius 3.1.
void age_pips(cairo_t* cr, int age) {
  for (int i = 0; i <= age; ++i) {
    const double x = 10.5, y = 44 - i * 6.5;
    cairo_arc(cr, x, y, 3.1, 0, 2 * M_PI);
    set(cr, pal::ink);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 2.1, 0, 2 * M_PI);
    fill_light(cr, x - 2, y - 2, x + 2, y + 2, pal::white, pal::cream, rgb(200, 186, 150));
    cairo_new_path(cr);
  }
}

// Dark recessed plate at the top that carries the white snake number.
void number_plate(cairo_t* cr, const std::vector<Pt>& outer, const Shades& owner) {
  // The clip cuts the plate to the given outline. The three rectangles start far up at y -20 so
  // that their upper rounded corners stay out of sight; nested inside each other, they leave a
  // light edge and an ink edge, 1 wide at the sides and 1.5 at the bottom.
  cairo_save(cr);
  poly_path(cr, outer);
  cairo_clip(cr);
  // Centred at x 29, where counts of one and two digits are drawn (from x 24 on even rows, 22 on odd
  // ones), and wide enough for three.
  rounded_rect(cr, 10.5, -20, 37, 45.5, 8);
  set(cr, owner.light);
  cairo_fill(cr);
  rounded_rect(cr, 11.5, -20, 35, 44, 7);
  set(cr, pal::ink);
  cairo_fill(cr);
  rounded_rect(cr, 12.5, -20, 33, 42.5, 6.5);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 23);
  stop(p, 0, mix(pal::ink, owner.dark, 0.25));
  stop(p, 1, mix(pal::ink, owner.dark, 0.55));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

}  // namespace

// Any owner other than 1 or 2 gets the stone shades.
Shades owner_shades(int owner) {
  switch (owner) {
    case 1:
      return {pal::p1_light, pal::p1, pal::p1_dark};
    case 2:
      return {pal::p2_light, pal::p2, pal::p2_dark};
    default:
      return {pal::stone_light, pal::stone, pal::stone_dark};
  }
}

// Rows are variants and columns are ages. Nothing is range checked, so both must be 0 to 2.
Shades land_shades(int variant, int age) {
  static const Shades table[3][3] = {
      {{rgb(164, 216, 98), rgb(112, 182, 70), rgb(64, 128, 46)},
       {rgb(200, 208, 98), rgb(152, 174, 60), rgb(102, 124, 40)},
       {rgb(216, 198, 128), rgb(180, 160, 88), rgb(128, 108, 58)}},
      {{rgb(106, 174, 138), rgb(66, 134, 110), rgb(36, 90, 78)},
       {rgb(140, 158, 100), rgb(98, 122, 76), rgb(60, 82, 50)},
       {rgb(158, 140, 108), rgb(122, 104, 80), rgb(80, 66, 52)}},
      {{rgb(244, 216, 156), rgb(220, 182, 114), rgb(170, 130, 76)},
       {rgb(236, 184, 124), rgb(208, 148, 88), rgb(156, 100, 56)},
       {rgb(198, 184, 168), rgb(166, 148, 132), rgb(116, 102, 92)}},
  };
  return table[variant][age];
}

// Index must be 0 to 8, as it is split into table positions: 5 gives variant 5 % 3 = 2 and age 5 /
// 3 = 1, the hills at middle age.
void draw_tile(cairo_t* cr, double x, double y, int index, int owner) {
  const int variant = index % 3, age = index / 3;
  const Shades rim = owner_shades(owner);
  const Shades land = land_shades(variant, age);
  const auto hex = hex_corners(0, 0, kTileSize);
  const auto rim_hex = inset(hex, kRimOuter);
  const auto land_hex = inset(hex, kLandInset);

  cairo_save(cr);
  cairo_translate(cr, x, y);

  poly_path(cr, hex);
  set(cr, pal::ink);
  cairo_fill(cr);
  poly_path(cr, rim_hex);
  fill_light(cr, 6, 4, 52, 62, rim.light, rim.base, rim.dark);
  cairo_new_path(cr);
  poly_path(cr, inset(hex, kRimInner));
  set(cr, pal::ink);
  cairo_fill(cr);

  // Scatter may run past the land's edge, and this clip trims it. cairo_clip consumes the path, so
  // the hexagon is built again for the fill.
  cairo_save(cr);
  poly_path(cr, land_hex);
  cairo_clip(cr);
  poly_path(cr, land_hex);
  fill_light(cr, 4, 6, 60, 62, land.light, land.base, land.dark);
  cairo_new_path(cr);
  // A fresh generator seeded from the index makes the scatter independent of which tiles were
  // drawn before.
  Rng rng(static_cast<std::uint32_t>(index + 1));
  if (variant == 0) meadow(cr, age, rng);
  if (variant == 1) marsh(cr, age, rng);
  if (variant == 2) hills(cr, age, rng);
  // The land lies below the rim: the rim casts a shadow on its upper left edge.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  // Under the even-odd rule, the area shared by the hexagon and its copy shifted by 2.2 stays
  // unpainted. Of the two strips left over, the clip removes the lower right one, so the upper
  // left one remains as the shadow.
  poly_path(cr, land_hex);
  cairo_save(cr);
  cairo_translate(cr, 2.2, 2.2);
  poly_path(cr, land_hex);
  cairo_restore(cr);
  set(cr, pal::ink, 0.38);
  cairo_fill(cr);
  // Drops the land clip and the even-odd rule before the plate and pips, which would otherwise be
  // cut at the land's edge.
  cairo_restore(cr);

  number_plate(cr, rim_hex, rim);
  age_pips(cr, age);
  cairo_restore(cr);
}

}  // namespace art
