// The one palette every picture of the game is drawn from.
#pragma once

#include <cairo.h>

namespace art {

struct Rgb {
  double r, g, b;
};

// Three tones of one colour: lit side, body, shaded side.
struct Shades {
  Rgb light, base, dark;
};

constexpr Rgb rgb(int r, int g, int b) {
  return Rgb{r / 255.0, g / 255.0, b / 255.0};
}

// t = 0 gives a, t = 1 gives b.
constexpr Rgb mix(Rgb a, Rgb b, double t) {
  return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
constexpr Rgb lighten(Rgb c, double t) {
  return mix(c, Rgb{1, 1, 1}, t);
}
constexpr Rgb darken(Rgb c, double t) {
  return mix(c, Rgb{0, 0, 0}, t);
}

inline void set(cairo_t* cr, Rgb c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}
inline void stop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

namespace pal {
// Outlines and the darkest shadows: a warm blue-black rather than pure black.
constexpr Rgb ink = rgb(28, 24, 36);
constexpr Rgb white = rgb(255, 255, 255);
constexpr Rgb cream = rgb(248, 238, 210);

// Owners. Blue against orange stays apart for red-green colour-blind eyes.
constexpr Rgb p1 = rgb(40, 110, 220);
constexpr Rgb p1_light = rgb(120, 178, 248);
constexpr Rgb p1_dark = rgb(20, 56, 130);
constexpr Rgb p2 = rgb(240, 140, 30);
constexpr Rgb p2_light = rgb(255, 200, 112);
constexpr Rgb p2_dark = rgb(150, 72, 10);
constexpr Rgb stone = rgb(132, 130, 124);
constexpr Rgb stone_light = rgb(190, 186, 176);
constexpr Rgb stone_dark = rgb(76, 74, 72);

// Elements.
constexpr Rgb water = rgb(52, 168, 236);
constexpr Rgb water_light = rgb(170, 225, 255);
constexpr Rgb water_dark = rgb(18, 86, 170);
constexpr Rgb fire = rgb(232, 64, 36);
constexpr Rgb fire_mid = rgb(250, 140, 40);
constexpr Rgb fire_core = rgb(255, 226, 90);
constexpr Rgb leaf = rgb(70, 160, 60);
constexpr Rgb leaf_light = rgb(150, 210, 92);
constexpr Rgb leaf_dark = rgb(30, 92, 40);

// Interface: deep slate plates with gold trim, parchment pages.
constexpr Rgb slate = rgb(38, 52, 62);
constexpr Rgb slate_light = rgb(68, 92, 104);
constexpr Rgb slate_dark = rgb(22, 30, 38);
constexpr Rgb gold = rgb(232, 186, 72);
constexpr Rgb gold_light = rgb(255, 234, 150);
constexpr Rgb gold_dark = rgb(150, 100, 28);
constexpr Rgb parchment = rgb(240, 226, 190);
constexpr Rgb parchment_dark = rgb(196, 168, 118);
constexpr Rgb brown = rgb(92, 62, 36);
constexpr Rgb red = rgb(214, 48, 40);
constexpr Rgb rose = rgb(236, 120, 130);
}  // namespace pal

}  // namespace art
