/*
 * Supplies the drawing surface and the shared shapes, fills and ornaments that pictures are built
 * from. The path helpers only add an outline to the Cairo context, and the caller then fills or
 * strokes it; the larger ornaments combine them, painting dark layers first and lighter ones on
 * top. Cairo's current path is shared state throughout: some fills keep it and others use it up,
 * so a leftover path must be dropped before the next shape. Grain works differently, changing the
 * finished pixels directly in memory.
 */
#include "draw.hpp"

#include <algorithm>
#include <cmath>

namespace art {

Canvas::Canvas(int w, int h, bool opaque)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
  if (!opaque) {
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    // Without this, all later drawing on the canvas would erase instead of paint.
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  }
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// A hexagon with a point at the top, filling a square box, its corners clockwise on screen from
// the top. Size 64 at the origin gives (32,0), (64,16), (64,48), (32,64), (0,48), (0,16). inset
// relies on this direction.
std::vector<Pt> hex_corners(double x, double y, double size) {
  const double q = size / 4;
  return {{x + size / 2, y},        {x + size, y + q}, {x + size, y + 3 * q},
          {x + size / 2, y + size}, {x, y + 3 * q},    {x, y + q}};
}

// Shifts every edge inward by `d` and puts the new corners where neighbouring edges cross. Corners
// must run clockwise on screen, or the shape grows instead. Repeated points or two edges in one
// straight line would lead to a division by zero.
std::vector<Pt> inset(const std::vector<Pt>& poly, double d) {
  const std::size_t n = poly.size();
  struct Line {
    Pt p, dir;
  };
  std::vector<Line> lines;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const Pt normal{-dy / len, dx / len};
    lines.push_back({{a.x + normal.x * d, a.y + normal.y * d}, {dx, dy}});
  }
  std::vector<Pt> out;
  for (std::size_t i = 0; i < n; ++i) {
    const Line& l0 = lines[(i + n - 1) % n];
    const Line& l1 = lines[i];
    const double cross = l0.dir.x * l1.dir.y - l0.dir.y * l1.dir.x;
    const double qx = l1.p.x - l0.p.x, qy = l1.p.y - l0.p.y;
    // Solves for the distance along the previous edge at which it meets this one. For a 10 by 10
    // square at the origin and `d` = 1, the first corner has t = 90 / 100, which leads from (1,10)
    // to (1,1).
    const double t = (qx * l1.dir.y - qy * l1.dir.x) / cross;
    out.push_back({l0.p.x + t * l0.dir.x, l0.p.y + t * l0.dir.y});
  }
  return out;
}

void poly_path(cairo_t* cr, const std::vector<Pt>& poly) {
  // With no current point, the first cairo_line_to acts as a move, so the polygon isn't joined to
  // an earlier path.
  cairo_new_sub_path(cr);
  for (const Pt& p : poly) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 100 by 20 box with radius 30 gets 10.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  // Only the corners are drawn; cairo_arc adds the straight side from the end of the previous arc.
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// A smooth curve through every point, one Bezier piece per pair. The tangent at a point runs
// parallel to the line between its neighbours. Fewer than two points add nothing.
void spline_path(cairo_t* cr, const std::vector<Pt>& pts, bool closed) {
  const int n = static_cast<int>(pts.size());
  if (n < 2) return;
  auto at = [&](int i) {
    // The second remainder brings negative indices into range: with four points, -1 becomes 3. An
    // open curve repeats its end points instead.
    if (closed) return pts[((i % n) + n) % n];
    return pts[std::clamp(i, 0, n - 1)];
  };
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    // For the open points (0,0), (6,0), (12,6), the first piece has control points (1,0) and
    // (4,-1).
    const Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  if (closed) cairo_close_path(cr);
}

// Eight points 45 degrees apart, starting at the top; every second one is pulled in to 0.3 of the
// radius, which makes a four-pointed star.
void sparkle_path(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 8; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 4;
    const double rr = (i % 2 == 0) ? r : r * 0.3;
    cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* light_gradient(double x0, double y0, double x1, double y1, Rgb light, Rgb mid, Rgb dark) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  stop(p, 0, light);
  stop(p, 0.5, mid);
  stop(p, 1, dark);
  return p;
}

// The path survives the fill, so the caller can stroke it or must clear it. The context holds its
// own reference to the pattern, so it can be released at once.
void fill_light(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb light, Rgb mid, Rgb dark) {
  cairo_pattern_t* p = light_gradient(x0, y0, x1, y1, light, mid, dark);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// The stroke is centred on the path, so half its width covers the edge of the fill. The path is
// used up.
void fill_outline(cairo_t* cr, Rgb fill, double line, Rgb outline) {
  set(cr, fill);
  cairo_fill_preserve(cr);
  set(cr, outline);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

// Four stacked rounded boxes: ink edge, lit rim, dark groove, face. With a rim width of 4 the
// groove starts 4.5 in from the edge and the face 5.5, leaving one unit of groove in view.
void bevel_plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb face, Rgb rim,
                 double rim_width) {
  cairo_save(cr);
  rounded_rect(cr, x, y, w, h, r);
  set(cr, pal::ink);
  cairo_fill(cr);
  rounded_rect(cr, x + 1.5, y + 1.5, w - 3, h - 3, r - 1.5);
  fill_light(cr, x, y, x + w * 0.4, y + h * 1.6, lighten(rim, 0.45), rim, darken(rim, 0.45));
  // fill_light kept the rim's path; left in place, it would be filled again with the groove's
  // colour.
  cairo_new_path(cr);
  const double in = 1.5 + rim_width;
  rounded_rect(cr, x + in - 1, y + in - 1, w - 2 * in + 2, h - 2 * in + 2, r - in + 1);
  set(cr, darken(rim, 0.6));
  cairo_fill(cr);
  rounded_rect(cr, x + in, y + in, w - 2 * in, h - 2 * in, r - in);
  fill_light(cr, x, y, x + w * 0.3, y + h * 1.4, lighten(face, 0.18), face, darken(face, 0.3));
  cairo_new_path(cr);
  cairo_restore(cr);
}

// One random step is added to all three colour channels of a pixel, so the grain changes
// brightness, not hue, and alpha stays. An amount of 0.02 gives a spread of 5, so steps from -5 to
// 5.
void add_grain(cairo_surface_t* s, double amount, std::uint32_t seed) {
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  Rng rng(seed);
  const int spread = static_cast<int>(amount * 255);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x) {
      const int n = static_cast<int>(rng.next() % (2 * spread + 1)) - spread;
      std::uint32_t px = row[x];
      std::uint32_t out = px & 0xff000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int c = std::clamp(static_cast<int>((px >> shift) & 0xff) + n, 0, 255);
        out |= static_cast<std::uint32_t>(c) << shift;
      }
      row[x] = out;
    }
  }
  // Cairo has to be told that the pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
}

// Small faceted hexagonal gem, as used on buttons and frames.
void gem(cairo_t* cr, double cx, double cy, double size, const Shades& c, bool glow) {
  const auto hex = hex_corners(cx - size / 2, cy - size / 2, size);
  poly_path(cr, hex);
  set(cr, pal::ink);
  cairo_fill(cr);
  // The ink hexagon stays visible as a border 1.6 wide.
  const auto inner = inset(hex, 1.6);
  poly_path(cr, inner);
  const Rgb base = glow ? lighten(c.base, 0.25) : c.base;
  fill_light(cr, cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2,
             lighten(c.light, glow ? 0.5 : 0.2), base, c.dark);
  cairo_new_path(cr);
  cairo_move_to(cr, cx - size * 0.18, cy - size * 0.22);
  cairo_line_to(cr, cx - size * 0.05, cy - size * 0.3);
  set(cr, pal::white, 0.9);
  cairo_set_line_width(cr, size * 0.1);
  cairo_stroke(cr);
}

// Curved arrow between two points that bulges by `bend` to the left of its direction.
void curved_arrow(cairo_t* cr, Pt from, Pt to, double bend, Shades colour, double width) {
  const double mx = (from.x + to.x) / 2, my = (from.y + to.y) / 2;
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  // From (0,0) to (10,0) with bend 4 this is (5,-4), above the line on screen. The curve itself
  // bulges about half as far as this point. The two ends must differ.
  const Pt ctrl{mx + dy / len * bend, my - dx / len * bend};
  // Direction at the head of a quadratic curve: from the control point to the end.
  const double hx = to.x - ctrl.x, hy = to.y - ctrl.y, hl = std::hypot(hx, hy);
  const double ux = hx / hl, uy = hy / hl;
  const double head = 2.5 * width;
  // The shaft stops at the base of the head, so its round cap doesn't show beyond the point.
  const Pt base{to.x - ux * head, to.y - uy * head};
  auto body = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    // Cairo has only cubic curves; control points two thirds of the way to `ctrl` draw the same
    // quadratic one.
    cairo_curve_to(cr, from.x + (ctrl.x - from.x) * 2 / 3, from.y + (ctrl.y - from.y) * 2 / 3,
                   base.x + (ctrl.x - base.x) * 2 / 3, base.y + (ctrl.y - base.y) * 2 / 3, base.x, base.y);
  };
  auto tip = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, to.x, to.y);
    cairo_line_to(cr, base.x - uy * 1.75 * width, base.y + ux * 1.75 * width);
    cairo_line_to(cr, base.x + uy * 1.75 * width, base.y - ux * 1.75 * width);
    cairo_close_path(cr);
  };
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The ink under both shaft and head goes down before any colour, so the outline of one can't cut
  // across the colour of the other.
  body();
  set(cr, pal::ink);
  cairo_set_line_width(cr, width + 3.6);
  cairo_stroke(cr);
  tip();
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  body();
  set(cr, colour.base);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  tip();
  set(cr, colour.light);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace art
