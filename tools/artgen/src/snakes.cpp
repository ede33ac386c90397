/*
 * Paints the two players' snakes, as portraits in four poses and as a free ribbon along a given
 * curve. For a portrait, pose_for turns kind and frame into plain numbers, and Painter paints them
 * from back to front: tail, coils, neck, head. Shapes are laid out facing right, mirrored if
 * needed while their path is built, and then copied in unmirrored space, where they are shaded.
 * The context matrix and base_ are shared state, so helpers set the matrix they need instead of
 * relying on the last one. The active portrait is first painted on a surface of its own, from
 * which halo_of derives the glow.
 */
#include "snakes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "draw.hpp"
#include "tile.hpp"

namespace art {

namespace {

// These values steer more than the eyeball: kAlert adds brows, kHappy pushes a cheek under the
// eye, and kDizzy replaces the pupil with a spiral and drops the blush.
enum class Eyes { kOpen, kAlert, kHappy, kDizzy };
enum class Mouth { kSmile, kTongue, kGrin, kDroop };

// The fields are filled by position in pose_for and draw_ribbon, so their order must not change
// without those. Portrait points are in right-facing coordinates, while the ribbon's head is given
// in plain space.
struct Pose {
  std::vector<Pt> neck;  // from the middle of the upper coil to the back of the head
  Pt head;
  double tilt;  // degrees, positive tips the snout down
  Eyes eyes;
  Mouth mouth;
  double tongue;  // length of the tongue beyond the snout
  bool crown;
  int sparkles;  // 0 none, 1 and 2 two alternating sets
  int stars;     // 0 none, 1 and 2 two positions of the dizzy stars
};

// Each case starts the neck at (80, 126), where the front half of the upper coil hides its base.
// The frame moves the end near the head, so the neck bends instead of sliding.
Pose pose_for(int kind, int frame) {
  switch (kind) {
    case kActive: {
      const double b = frame * 2.0;
      return {{{80, 126}, {75, 104}, {79, 82}, {88, 64}, {98, 52 + b}},
              {106, 38 + b},
              -8.0 + frame * 4,
              Eyes::kAlert,
              Mouth::kTongue,
              frame == 0 ? 15.0 : 9.0,
              false,
              0,
              0};
    }
    case kVictory: {
      // The sparkle field is frame + 1 and only two sets exist, so this pose takes frames 0 and 1;
      // the second lifts the head by 2.5.
      const double b = frame * 2.5;
      return {{{80, 126}, {70, 104}, {71, 82}, {84, 64}, {96, 54 - b}},
              {104, 40 - b},
              -12.0,
              Eyes::kHappy,
              Mouth::kGrin,
              0,
              true,
              frame + 1,
              0};
    }
    case kDefeat: {
      const double b = frame * 1.5;
      return {{{80, 126}, {74, 108}, {82, 94}, {98, 94}, {108, 102 + b}},
              {112, 108 + b},
              24.0 - frame * 3,
              Eyes::kDizzy,
              Mouth::kDroop,
              7,
              false,
              0,
              frame + 1};
    }
    default: {
      // Frames 0, 1 and 2 give s = -1.5, 0 and 1.5. The neck points take 0, 0, 0.3, 0.6 and 1
      // times s, so the sway grows toward the head; frame 0 puts the head at (102.5, 46.45) with a
      // tilt of -2.25 degrees.
      const double s = (frame - 1) * 1.5;  // a gentle sway: left, middle, right
      return {{{80, 126}, {72, 108}, {69 + s * 0.3, 90}, {78 + s * 0.6, 72}, {94 + s, 58}},
              {104 + s, 46 + std::abs(s) * 0.3},
              s * 1.5,
              Eyes::kOpen,
              Mouth::kSmile,
              0,
              false,
              0,
              0};
    }
  }
}

struct Skin {
  Shades body;
  Rgb spot, belly, belly_shade;
};

Skin skin_for(int player) {
  // Players count from 0, while their shades are asked for as owners 1 and 2.
  if (player == 0) return {owner_shades(1), rgb(22, 66, 156), rgb(250, 238, 200), rgb(206, 184, 140)};
  return {owner_shades(2), rgb(182, 88, 16), rgb(252, 236, 196), rgb(212, 180, 134)};
}

// Borrows the context for its lifetime: the constructor saves the state and the destructor
// restores it, so painters on one context must end in reverse order. Helpers hand shapes to each
// other through cairo's current path, which should be empty when a new shape begins.
class Painter {
 public:
  Painter(cairo_t* cr, double x, double y, double scale, int player)
      : cr_(cr), dir_(player == 0 ? 1 : -1), skin_(skin_for(player)) {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, scale, scale);
    // Read after the move and the scale, so that going back to base_ keeps the caller's placement.
    cairo_get_matrix(cr_, &base_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  ~Painter() { cairo_restore(cr_); }

  void draw(const Pose& pose);
  // A free body along a curve in plain coordinates, ending in the head.
  void draw_ribbon(const std::vector<Pt>& body, double width, double head_scale);

 private:
  // Geometry is laid out facing right and mirrored for the left-facing snake; light and shading are
  // applied in unmirrored space so that light always comes from the top left.
  void mirrored() {
    // Starting from base_ each time keeps mirrorings from piling up. For the left-facing snake x
    // becomes kSnakeW - x.
    cairo_set_matrix(cr_, &base_);
    if (dir_ < 0) {
      cairo_translate(cr_, kSnakeW, 0);
      cairo_scale(cr_, -1, 1);
    }
  }
  void plain() { cairo_set_matrix(cr_, &base_); }
  void head_space(const Pose& pose) {
    plain();
    // The head's position is mirrored by hand unless free_ says it is already in plain space. The
    // flip is set up before the rotation, so a positive tilt tips the snout down whichever way the
    // snake faces.
    cairo_translate(cr_, dir_ > 0 || free_ ? pose.head.x : kSnakeW - pose.head.x, pose.head.y);
    cairo_scale(cr_, dir_, 1);
    cairo_rotate(cr_, pose.tilt * M_PI / 180);
  }
  // Current path, as seen in plain space.
  cairo_path_t* take_path() {
    // Cairo copies a path in the coordinates of the current matrix, so plain() has to be called
    // first. The caller owns the copy and must destroy it.
    cairo_path_t* p = cairo_copy_path(cr_);
    cairo_new_path(cr_);
    return p;
  }
  Pt to_plain(double x, double y) {
    // Goes through device space, so it works under whatever matrix is set. It must therefore be
    // called before plain() replaces the matrix that gives the point its meaning.
    cairo_user_to_device(cr_, &x, &y);
    cairo_matrix_t inv = base_;
    cairo_matrix_invert(&inv);
    cairo_matrix_transform_point(&inv, &x, &y);
    return {x, y};
  }

  void layer(cairo_path_t* p, double dx, double dy, double width, Rgb c, double alpha = 1.0) {
    cairo_save(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_new_path(cr_);
    cairo_append_path(cr_, p);
    set(cr_, c, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }
  // A round body along the path: outline, then shading bands shifted toward the light.
  // A round body along the path: outline, then shading bands shifted toward the light. An optional tail
  // (points in plain space) continues it, tapering to a tip, in the same layers so that no seam shows.
  void tube(cairo_path_t* p, double w, const std::vector<Pt>& tail = {}) {
    plain();
    struct Layer {
      // Offsets and width are shares of w, while extra is added as it is, so thick and thin bodies
      // get the same outline. For w = 24 the ink is 27.4 wide, 1.7 beyond the body on each side,
      // and the base colour is 19.2 wide, shifted by (-1.92, -2.64).
      double dx, dy, width, extra;
      Rgb colour;
      double alpha;
    };
    const Layer layers[] = {{0, 0, 1, 3.4, pal::ink, 1},
                            {0, 0, 1, 0, skin_.body.dark, 1},
                            {-0.08, -0.11, 0.8, 0, skin_.body.base, 1},
                            {-0.16, -0.21, 0.44, 0, mix(skin_.body.base, skin_.body.light, 0.8), 1},
                            {-0.2, -0.27, 0.14, 0, pal::white, 0.55}};
    const auto stamps = taper(tail);
    for (const Layer& l : layers) {
      // A null p paints the tail alone, which is how tail() uses this.
      if (p != nullptr) layer(p, l.dx * w, l.dy * w, l.width * w + l.extra, l.colour, l.alpha);
      if (stamps.empty()) continue;
      cairo_new_path(cr_);
      // The discs form one path and are filled once: the last layer has an alpha of 0.55 and would
      // build up wherever separately filled discs overlap. The new sub-path for each disc prevents
      // connecting lines.
      for (const auto& [pt, t] : stamps) {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, pt.x + l.dx * w * t, pt.y + l.dy * w * t, (l.width * w * t + l.extra) / 2, 0,
                  2 * M_PI);
      }
      set(cr_, l.colour, l.alpha);
      cairo_fill(cr_);
    }
  }
  // Points every pixel along a smooth curve, each with its share of the full width.
  std::vector<std::pair<Pt, double>> taper(const std::vector<Pt>& pts) {
    std::vector<std::pair<Pt, double>> out;
    if (pts.size() < 2) return out;
    cairo_new_path(cr_);
    spline_path(cr_, pts, false);
    cairo_path_t* flat = cairo_copy_path_flat(cr_);
    cairo_new_path(cr_);
    std::vector<Pt> line;
    // In a cairo path a header is followed by its points and header.length counts both, so i jumps
    // from header to header. A flattened path has only moves, lines and closes, so data[i + 1] is
    // the single point.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
      if (flat->data[i].header.type != CAIRO_PATH_CLOSE_PATH) {
        line.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
      }
    }
    cairo_path_destroy(flat);
    double total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
      total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    double run = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const double seg = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
      // A segment of zero length never enters the loop, so nothing is divided by zero. The width
      // share falls from 1 at the start to 0.15 at the tip; halfway along, 0.5 to the power 1.2 is
      // about 0.44, which gives 0.63.
      for (double d = 0; d < seg; d += 0.8) {
        const double f = (run + d) / total;
        out.push_back({{line[i - 1].x + (line[i].x - line[i - 1].x) * d / seg,
                        line[i - 1].y + (line[i].y - line[i - 1].y) * d / seg},
                       1.0 - 0.85 * std::pow(f, 1.2)});
      }
      run += seg;
    }
    return out;
  }
  void spots(cairo_path_t* p, double w, double every, double skip_start);
  void belly(cairo_path_t* p, double w);
  void coil(double cx, double cy, double rx, double ry, double w, double from, double to);
  void tail();
  void head(const Pose& pose);
  void eye(const Pose& pose, double x, double y, double r);
  void mouth(const Pose& pose);
  void crown(const Pose& pose);
  void sparkles(int set);
  void stars(const Pose& pose, int set);

  cairo_t* cr_;
  int dir_;
  Skin skin_;
  cairo_matrix_t base_;
  bool free_ = false;  // positions are given in plain space, not mirrored
};

// Walks the flattened curve, adds up its length and puts a diamond at the first vertex past each
// mark, so real gaps can be a little longer than asked. On the neck, with a start of 30 and a step
// of 16, the marks are at 30, 46, 62 and so on.
void Painter::spots(cairo_path_t* p, double w, double every, double skip_start) {
  plain();
  cairo_new_path(cr_);
  cairo_append_path(cr_, p);
  cairo_path_t* flat = cairo_copy_path_flat(cr_);
  cairo_new_path(cr_);
  std::vector<Pt> pts;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const auto& d = flat->data[i];
    if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO) {
      pts.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    }
  }
  cairo_path_destroy(flat);
  double run = 0, next = skip_start;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const double seg = std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    run += seg;
    // A segment of no length has no direction and would divide by zero below.
    if (run < next || seg == 0) continue;
    next += every;
    const double tx = (pts[i].x - pts[i - 1].x) / seg, ty = (pts[i].y - pts[i - 1].y) / seg;
    cairo_save(cr_);
    cairo_translate(cr_, pts[i].x - 0.12 * w, pts[i].y - 0.16 * w);
    cairo_rotate(cr_, std::atan2(ty, tx));
    cairo_move_to(cr_, -0.3 * w, 0);
    cairo_line_to(cr_, 0, -0.2 * w);
    cairo_line_to(cr_, 0.3 * w, 0);
    cairo_line_to(cr_, 0, 0.2 * w);
    cairo_close_path(cr_);
    // Restoring drops the rotation but not the diamond, because cairo keeps the path outside the
    // saved state.
    cairo_restore(cr_);
    set(cr_, skin_.spot, 0.8);
    cairo_fill(cr_);
  }
}

void Painter::belly(cairo_path_t* p, double w) {
  plain();
  cairo_new_path(cr_);
  cairo_append_path(cr_, p);
  cairo_path_t* flat = cairo_copy_path_flat(cr_);
  cairo_new_path(cr_);
  std::vector<Pt> pts;
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const auto& d = flat->data[i];
    if (d.header.type == CAIRO_PATH_MOVE_TO || d.header.type == CAIRO_PATH_LINE_TO) {
      const Pt q{flat->data[i + 1].point.x, flat->data[i + 1].point.y};
      // Points closer than 1.5 units are dropped, because the normals below divide by the distance
      // between neighbours.
      if (pts.empty() || std::hypot(q.x - pts.back().x, q.y - pts.back().y) > 1.5) pts.push_back(q);
    }
  }
  cairo_path_destroy(flat);
  if (pts.size() < 3) return;
  // The belly runs along the side the snake faces.
  std::vector<Pt> normals;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // The direction at a point comes from its two neighbours, or from one at either end. The
    // perpendicular is then turned to the side the snake faces.
    const Pt a = pts[i == 0 ? 0 : i - 1], b = pts[std::min(i + 1, pts.size() - 1)];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    Pt n{-(b.y - a.y) / len, (b.x - a.x) / len};
    if (n.x * dir_ < 0) n = {-n.x, -n.y};
    normals.push_back(n);
  }
  // For w = 21 the band reaches from about -1.5 to 9.9 units off the centre line, just short of
  // the body's edge at 10.5.
  const double off = 0.2 * w, half = 0.27 * w;
  auto band = [&](double from, double to) {
    cairo_new_path(cr_);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      cairo_line_to(cr_, pts[i].x + normals[i].x * from, pts[i].y + normals[i].y * from);
    }
    // Goes back along the other edge to close the strip. Testing before the decrement lets the
    // unsigned index stop after 0 instead of wrapping round.
    for (std::size_t i = pts.size(); i-- > 0;) {
      cairo_line_to(cr_, pts[i].x + normals[i].x * to, pts[i].y + normals[i].y * to);
    }
    cairo_close_path(cr_);
  };
  band(off - half, off + half);
  // Facing right the belly lies on the shaded side, facing left on the lit side.
  set(cr_, dir_ > 0 ? mix(skin_.belly, skin_.belly_shade, 0.25) : skin_.belly);
  cairo_fill(cr_);
  band(off + half * 0.35, off + half);
  set(cr_, skin_.belly_shade, dir_ > 0 ? 0.8 : 0.45);
  cairo_fill(cr_);
  // Scales: short bars across the band.
  cairo_set_line_width(cr_, 1.0);
  set(cr_, darken(skin_.belly_shade, 0.2));
  double run = 0;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    run += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    if (run < 6) continue;
    run = 0;
    cairo_move_to(cr_, pts[i].x + normals[i].x * (off - half), pts[i].y + normals[i].y * (off - half));
    cairo_line_to(cr_, pts[i].x + normals[i].x * (off + half), pts[i].y + normals[i].y * (off + half));
  }
  cairo_stroke(cr_);
  // Seam between belly and back.
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    cairo_line_to(cr_, pts[i].x + normals[i].x * (off - half), pts[i].y + normals[i].y * (off - half));
  }
  set(cr_, skin_.body.dark, 0.8);
  cairo_stroke(cr_);
}

// On screen, angles from 0 to pi trace the lower, near half of the ellipse and pi to 2 pi the
// upper, far half, mirrored or not.
void Painter::coil(double cx, double cy, double rx, double ry, double w, double from, double to) {
  mirrored();
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  // The stretch applies only while the path is built and is undone before the stroke, which would
  // otherwise vary in thickness round the ellipse.
  cairo_scale(cr_, rx, ry);
  cairo_arc(cr_, 0, 0, 1, from, to);
  cairo_restore(cr_);
  plain();
  cairo_path_t* p = take_path();
  // Flat ends stop each half of the upper coil at its cut, where round caps would bulge past it.
  // The round cap is put back afterwards for later shapes.
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  tube(p, w);
  spots(p, w, 17, 8);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_path_destroy(p);
}

void Painter::tail() {
  // Tapering tail curling up behind the coils, on the side away from the panel.
  std::vector<Pt> pts = {{46, 152}, {24, 156}, {9, 142}, {8, 122}, {17, 106}, {30, 100}};
  // The points are mirrored by hand because tube() takes tail points in plain space. The first one
  // lies under the lower coil, which draw() paints afterwards.
  if (dir_ < 0) {
    for (Pt& q : pts) q.x = kSnakeW - q.x;
  }
  tube(nullptr, 24, pts);
}

void Painter::eye(const Pose& pose, double x, double y, double r) {
  head_space(pose);
  const double rr = pose.eyes == Eyes::kAlert ? r * 1.08 : r;
  cairo_new_path(cr_);
  cairo_arc(cr_, x, y, rr, 0, 2 * M_PI);
  const Pt c = to_plain(x, y);
  plain();
  cairo_path_t* p = take_path();
  cairo_append_path(cr_, p);
  set(cr_, pal::ink);
  cairo_set_line_width(cr_, 3.2);
  cairo_stroke_preserve(cr_);
  fill_light(cr_, c.x - rr, c.y - rr, c.x + rr, c.y + rr, pal::white, pal::white, rgb(196, 204, 220));
  cairo_new_path(cr_);
  cairo_path_destroy(p);
  if (pose.eyes == Eyes::kDizzy) {
    head_space(pose);
    cairo_new_path(cr_);
    // The spiral turns 40 * 0.42 = 16.8 radians, about 2.7 turns, while its radius grows from 0 to
    // three quarters of the eye's. It stands in for the pupil, hence the return below.
    for (int i = 0; i <= 40; ++i) {
      const double a = i * 0.42, rad = rr * 0.75 * i / 40;
      cairo_line_to(cr_, x + rad * std::cos(a), y + rad * std::sin(a));
    }
    plain();
    cairo_path_t* s = take_path();
    layer(s, 0, 0, 1.6, pal::ink);
    cairo_path_destroy(s);
    return;
  }
  // Pupil looks ahead; its glint sits to the upper left whichever way the snake faces.
  const double pr = pose.eyes == Eyes::kAlert ? rr * 0.42 : rr * 0.55;
  const double look_up = pose.eyes == Eyes::kHappy ? -rr * 0.3 : rr * 0.05;
  head_space(pose);
  const Pt pc = to_plain(x + rr * 0.3, y + look_up);
  plain();
  cairo_arc(cr_, pc.x, pc.y, pr, 0, 2 * M_PI);
  set(cr_, pal::ink);
  cairo_fill(cr_);
  cairo_arc(cr_, pc.x - pr * 0.4, pc.y - pr * 0.45, pr * 0.42, 0, 2 * M_PI);
  set(cr_, pal::white);
  cairo_fill(cr_);
  cairo_arc(cr_, pc.x + pr * 0.45, pc.y + pr * 0.4, pr * 0.16, 0, 2 * M_PI);
  cairo_fill(cr_);
  if (pose.eyes == Eyes::kHappy) {
    // A cheek pushed up under the eye makes it smile.
    head_space(pose);
    cairo_save(cr_);
    cairo_new_path(cr_);
    // The cheek shape is wider than the eye, so this circle, 1.7 units beyond the eyeball, trims
    // it at the ink rim.
    cairo_arc(cr_, x, y, rr + 1.7, 0, 2 * M_PI);
    plain();
    cairo_clip(cr_);
    head_space(pose);
    cairo_move_to(cr_, x - rr * 1.3, y + rr * 1.3);
    cairo_line_to(cr_, x - rr * 1.3, y + rr * 0.55);
    cairo_curve_to(cr_, x - rr * 0.5, y - rr * 0.05, x + rr * 0.5, y - rr * 0.05, x + rr * 1.3,
                   y + rr * 0.55);
    cairo_line_to(cr_, x + rr * 1.3, y + rr * 1.3);
    cairo_close_path(cr_);
    plain();
    cairo_path_t* lid = take_path();
    cairo_append_path(cr_, lid);
    set(cr_, skin_.body.base);
    cairo_fill_preserve(cr_);
    set(cr_, pal::ink);
    cairo_set_line_width(cr_, 2.4);
    cairo_stroke(cr_);
    cairo_path_destroy(lid);
    cairo_restore(cr_);
  }
}

void Painter::mouth(const Pose& pose) {
  head_space(pose);
  cairo_new_path(cr_);
  if (pose.mouth == Mouth::kTongue || pose.mouth == Mouth::kDroop) {
    const bool droop = pose.mouth == Mouth::kDroop;
    const double len = pose.tongue;
    const double sx = 28, sy = 6;
    // The tongue starts 4 units behind the lip and is painted before the mouth line, which then
    // crosses its root. With a length of 15 it forks at x = 43 in head space and ends at 47.5.
    cairo_move_to(cr_, sx - 4, sy);
    if (droop) {
      cairo_curve_to(cr_, sx + 2, sy + 2, sx + 3, sy + len * 0.6, sx + 1, sy + len);
      cairo_move_to(cr_, sx + 1, sy + len);
      cairo_line_to(cr_, sx - 2.5, sy + len + 3);
      cairo_move_to(cr_, sx + 1, sy + len);
      cairo_line_to(cr_, sx + 4, sy + len + 3.5);
    } else {
      cairo_curve_to(cr_, sx + len * 0.4, sy + 1.5, sx + len * 0.7, sy - 1, sx + len, sy);
      cairo_move_to(cr_, sx + len, sy);
      cairo_line_to(cr_, sx + len + 4.5, sy - 3.5);
      cairo_move_to(cr_, sx + len, sy);
      cairo_line_to(cr_, sx + len + 4.5, sy + 3.5);
    }
    plain();
    cairo_path_t* p = take_path();
    layer(p, 0, 0, 5.0, pal::ink);
    layer(p, 0, 0, 2.4, rgb(220, 50, 70));
    cairo_path_destroy(p);
    head_space(pose);
  }
  if (pose.mouth == Mouth::kGrin) {
    // Open, beaming mouth.
    cairo_move_to(cr_, 29, 2);
    cairo_curve_to(cr_, 26, 14, 10, 16, 4, 8);
    cairo_curve_to(cr_, 14, 10, 24, 8, 29, 2);
    cairo_close_path(cr_);
    plain();
    cairo_path_t* p = take_path();
    cairo_append_path(cr_, p);
    set(cr_, pal::ink);
    cairo_set_line_width(cr_, 2.2);
    cairo_stroke_preserve(cr_);
    set(cr_, rgb(150, 30, 44));
    cairo_fill(cr_);
    cairo_path_destroy(p);
    head_space(pose);
    cairo_move_to(cr_, 12, 12);
    cairo_curve_to(cr_, 16, 9, 21, 10, 23, 12.5);
    plain();
    p = take_path();
    layer(p, 0, 0, 3, rgb(230, 90, 110));
    cairo_path_destroy(p);
    return;
  }
  head_space(pose);
  cairo_new_path(cr_);
  if (pose.mouth == Mouth::kDroop) {
    cairo_move_to(cr_, 28, 7);
    cairo_curve_to(cr_, 22, 4, 15, 5, 10, 9);
  } else {
    cairo_move_to(cr_, 29, 5);
    cairo_curve_to(cr_, 25, 10, 16, 11, 8, 7);
  }
  plain();
  cairo_path_t* p = take_path();
  layer(p, 0, 0, 2.0, pal::ink);
  cairo_path_destroy(p);
}

void Painter::crown(const Pose& pose) {
  head_space(pose);
  // Added on top of the head's own transform, this seats the crown and tips it back by 0.25
  // radians. The points below have to be converted before plain() discards this system.
  cairo_translate(cr_, -8, -19);
  cairo_rotate(cr_, -0.25);
  cairo_new_path(cr_);
  cairo_move_to(cr_, -13, 2);
  cairo_line_to(cr_, -14, -12);
  cairo_line_to(cr_, -7, -5);
  cairo_line_to(cr_, 0, -15);
  cairo_line_to(cr_, 7, -5);
  cairo_line_to(cr_, 14, -12);
  cairo_line_to(cr_, 13, 2);
  cairo_close_path(cr_);
  const Pt a = to_plain(-14, -15), b = to_plain(14, 2);
  const Pt gem = to_plain(0, -3.5), tip1 = to_plain(-14, -12), tip2 = to_plain(0, -15),
           tip3 = to_plain(14, -12);
  plain();
  cairo_path_t* p = take_path();
  cairo_append_path(cr_, p);
  set(cr_, pal::ink);
  cairo_set_line_width(cr_, 2.6);
  cairo_stroke_preserve(cr_);
  // Mirroring swaps which of a and b lies to the left; min and max keep the light end of the
  // gradient on the left.
  fill_light(cr_, std::min(a.x, b.x), a.y, std::max(a.x, b.x), b.y, pal::gold_light, pal::gold,
             pal::gold_dark);
  cairo_new_path(cr_);
  cairo_path_destroy(p);
  cairo_arc(cr_, gem.x, gem.y, 2.8, 0, 2 * M_PI);
  fill_outline(cr_, pal::red, 1.4);
  for (const Pt& t : {tip1, tip2, tip3}) {
    cairo_arc(cr_, t.x, t.y, 2.0, 0, 2 * M_PI);
    fill_outline(cr_, pal::gold_light, 1.4);
  }
}

void Painter::sparkles(int which) {
  plain();
  static const Pt sets[2][4] = {{{24, 30}, {146, 20}, {150, 92}, {14, 88}},
                                {{36, 14}, {130, 8}, {144, 64}, {22, 60}}};
  static const double sizes[4] = {8, 6, 7, 5};
  for (int i = 0; i < 4; ++i) {
    // The set number must be 1 or 2, since 1 is subtracted for the index; draw() skips the call
    // for 0. The x is mirrored by hand because the sparkles are painted in plain space.
    Pt s = sets[which - 1][i];
    if (dir_ < 0) s.x = kSnakeW - s.x;
    sparkle_path(cr_, s.x, s.y, sizes[i] + 1.8);
    set(cr_, pal::ink);
    cairo_fill(cr_);
    sparkle_path(cr_, s.x, s.y, sizes[i]);
    set(cr_, i % 2 ? pal::white : pal::gold_light);
    cairo_fill(cr_);
  }
}

void Painter::stars(const Pose& pose, int which) {
  // Little stars circling above the dazed head.
  head_space(pose);
  const Pt centre = to_plain(-2, -30);
  plain();
  for (int i = 0; i < 3; ++i) {
    // The stars stand 120 degrees apart on a flat ellipse, and the two start angles differ by
    // about 60 degrees, so alternating frames look like steady circling.
    const double a = (which == 1 ? 0.3 : 1.35) + i * 2 * M_PI / 3;
    const double x = centre.x + 24 * std::cos(a), y = centre.y + 8 * std::sin(a);
    cairo_new_path(cr_);
    for (int k = 0; k < 10; ++k) {
      const double ang = -M_PI / 2 + k * M_PI / 5, rad = (k % 2 == 0) ? 7.5 : 3.2;
      cairo_line_to(cr_, x + rad * std::cos(ang), y + rad * std::sin(ang));
    }
    cairo_close_path(cr_);
    fill_outline(cr_, pal::gold_light, 1.8);
  }
}

void Painter::head(const Pose& pose) {
  head_space(pose);
  cairo_new_path(cr_);
  spline_path(cr_,
              {{-26, 3},
               {-23, -12},
               {-9, -20},
               {9, -19},
               {23, -11},
               {31, 0},
               {28, 11},
               {14, 17},
               {-7, 18},
               {-21, 13}},
              true);
  const Pt hc = to_plain(0, 0);
  plain();
  cairo_path_t* shape = take_path();
  cairo_append_path(cr_, shape);
  set(cr_, pal::ink);
  cairo_set_line_width(cr_, 3.4);
  cairo_stroke_preserve(cr_);
  cairo_pattern_t* g = cairo_pattern_create_radial(hc.x - 10, hc.y - 12, 3, hc.x - 2, hc.y - 2, 34);
  stop(g, 0, lighten(skin_.body.light, 0.2));
  stop(g, 0.45, skin_.body.base);
  stop(g, 1, skin_.body.dark);
  cairo_set_source(cr_, g);
  cairo_fill(cr_);
  cairo_pattern_destroy(g);

  // Chin and cheek, clipped to the head.
  cairo_save(cr_);
  // The fill used up the shape, so it is appended again as a clip. The chin ellipse below, centred
  // at (6, 19) with a half height of 9, reaches down to 28, well past the head's edge near 18.
  cairo_append_path(cr_, shape);
  cairo_clip(cr_);
  head_space(pose);
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_translate(cr_, 6, 19);
  cairo_scale(cr_, 25, 9);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr_);
  plain();
  set(cr_, dir_ > 0 ? mix(skin_.belly, skin_.belly_shade, 0.3) : skin_.belly);
  cairo_fill(cr_);
  head_space(pose);
  cairo_new_path(cr_);
  // Markings on the crown of the head.
  cairo_move_to(cr_, -20, -6);
  cairo_curve_to(cr_, -16, -12, -10, -12, -6, -8);
  cairo_curve_to(cr_, -10, -6, -16, -4, -20, -6);
  plain();
  set(cr_, skin_.spot, 0.8);
  cairo_fill(cr_);
  if (pose.eyes != Eyes::kDizzy) {
    head_space(pose);
    cairo_new_path(cr_);
    cairo_save(cr_);
    cairo_translate(cr_, 14, 6);
    cairo_scale(cr_, 6, 3.6);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
    plain();
    set(cr_, pal::rose, 0.65);
    cairo_fill(cr_);
  }
  // The clip must end here, because the tongue and the crown reach outside the head.
  cairo_restore(cr_);
  cairo_path_destroy(shape);

  // Nostrils.
  head_space(pose);
  const Pt n1 = to_plain(26, -4), n2 = to_plain(22.5, -5.5);
  plain();
  for (const Pt& n : {n1, n2}) {
    cairo_arc(cr_, n.x, n.y, 1.2, 0, 2 * M_PI);
    set(cr_, pal::ink);
    cairo_fill(cr_);
  }
  mouth(pose);
  if (pose.crown) crown(pose);
  // The far, smaller eye goes first because the two overlap: their centres are 15 apart and their
  // radii add up to 17.
  eye(pose, 16, -13, 7.5);
  eye(pose, 1, -13, 9.5);
  if (pose.eyes == Eyes::kAlert) {
    // Raised brows.
    head_space(pose);
    cairo_new_path(cr_);
    cairo_arc(cr_, 1, -14, 13.5, M_PI * 1.3, M_PI * 1.6);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 16.5, -14, 11, M_PI * 1.4, M_PI * 1.72);
    plain();
    cairo_path_t* p = take_path();
    layer(p, 0, 0, 2.6, pal::ink);
    cairo_path_destroy(p);
  }
}

// The order of calls makes the depth. Sparkles come before the head, which may cover them, and
// stars after it, so they circle in front.
void Painter::draw(const Pose& pose) {
  tail();
  coil(80, 148, 54, 15, 24, 0, 2 * M_PI);
  coil(80, 127, 41, 11.5, 22, M_PI, 2 * M_PI);  // back half of the upper coil, behind the neck
  mirrored();
  cairo_new_path(cr_);
  spline_path(cr_, pose.neck, false);
  plain();
  cairo_path_t* neck = take_path();
  tube(neck, 21);
  spots(neck, 21, 16, 30);
  belly(neck, 21);
  cairo_path_destroy(neck);
  coil(80, 127, 41, 11.5, 22, 0, M_PI);  // front half, over the base of the neck
  if (pose.sparkles > 0) sparkles(pose.sparkles);
  head(pose);
  if (pose.stars > 0) stars(pose, pose.stars);
}

// The body needs at least two points, and the first two must differ, or finding the tail's
// direction divides by zero. Since free_ and base_ stay changed afterwards, a painter serves for
// one ribbon only.
void Painter::draw_ribbon(const std::vector<Pt>& body, double width, double head_scale) {
  free_ = true;
  plain();
  cairo_new_path(cr_);
  spline_path(cr_, body, false);
  cairo_path_t* p = take_path();
  // The tail continues the first stretch backwards and curls up.
  const double dx = body[0].x - body[1].x, dy = body[0].y - body[1].y, len = std::hypot(dx, dy);
  // The vector d points backwards out of the body. For a level right-facing body d is (-1, 0) and
  // up becomes (0, -1), upward on screen; dir_ gives the left-facing one the same result.
  const Pt d{dx / len, dy / len}, up{-d.y * dir_, d.x * dir_};
  const Pt b = body[0];
  const std::vector<Pt> tail = {
      b,
      {b.x + d.x * 1.4 * width + up.x * 0.3 * width, b.y + d.y * 1.4 * width + up.y * 0.3 * width},
      {b.x + d.x * 2.6 * width + up.x * 1.2 * width, b.y + d.y * 2.6 * width + up.y * 1.2 * width},
      {b.x + d.x * 3.0 * width + up.x * 2.2 * width, b.y + d.y * 3.0 * width + up.y * 2.2 * width}};
  tube(p, width, tail);
  spots(p, width, width * 0.8, width * 0.5);
  cairo_path_destroy(p);
  const Pt end = body.back(), before = body[body.size() - 2];
  // Multiplying x by dir_ measures the angle relative to the facing side. A body ending 45 degrees
  // downward gives 45 for either snake, and the head takes half of it, 22.5.
  const double angle = std::atan2(end.y - before.y, (end.x - before.x) * dir_) * 180 / M_PI;
  Pose pose{{}, end, angle * 0.5, Eyes::kOpen, Mouth::kTongue, 13, false, 0, 0};
  cairo_save(cr_);
  cairo_translate(cr_, end.x, end.y);
  cairo_scale(cr_, head_scale, head_scale);
  cairo_translate(cr_, -end.x, -end.y);
  // The head's helpers reset the matrix to base_, so the enlargement about the end point has to be
  // stored there to take effect. The restore below resets the context but not base_.
  cairo_get_matrix(cr_, &base_);
  head(pose);
  cairo_restore(cr_);
}

}  // namespace

void draw_snake_ribbon(cairo_t* cr, const std::vector<Pt>& body, double width, int player,
                       double head_scale) {
  Painter painter(cr, 0, 0, 1, player);
  painter.draw_ribbon(body, width, head_scale);
}

namespace {

// A band of `width` pixels in `colour` round the opaque pixels of `shape`, edged in ink: the glow that
// marks the portrait of the player whose turn it is. Hard edged, so the colour key leaves it whole.
cairo_surface_t* halo_of(cairo_surface_t* shape, double width, Rgb colour) {
  cairo_surface_flush(shape);
  const int w = cairo_image_surface_get_width(shape), h = cairo_image_surface_get_height(shape);
  const int in_stride = cairo_image_surface_get_stride(shape);
  const unsigned char* in = cairo_image_surface_get_data(shape);
  auto solid = [&](int x, int y) {
    // In ARGB32 the alpha is the top byte of a 32-bit pixel; half opaque or more counts as solid.
    // The stride is in bytes, so the row is found before the cast.
    return (reinterpret_cast<const std::uint32_t*>(in + y * in_stride)[x] >> 24) >= 128;
  };
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  const int out_stride = cairo_image_surface_get_stride(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int reach = static_cast<int>(std::ceil(width));
  const Rgb inner = lighten(colour, 0.55);
  auto pack = [](Rgb c) {
    return 0xff000000u | (std::uint32_t(c.r * 255 + 0.5) << 16) | (std::uint32_t(c.g * 255 + 0.5) << 8) |
           std::uint32_t(c.b * 255 + 0.5);
  };
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * out_stride);
    for (int x = 0; x < w; ++x) {
      // Starts beyond the limit, so a pixel with no solid neighbour in reach stays clear. A width
      // of 8 means a square of 17 x 17 = 289 neighbours per pixel, so the cost grows with the
      // square of the width.
      double nearest = width + 1;
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x + dx, sy = y + dy;
          if (sx < 0 || sy < 0 || sx >= w || sy >= h || !solid(sx, sy)) continue;
          nearest = std::min(nearest, std::hypot(dx, dy));
        }
      }
      // With a width of 8, pixels are clear beyond 8, ink above 6.4, light up to 2.5 and in the
      // player's colour between. Solid pixels have distance 0 and turn light too, but the snake is
      // painted over them.
      if (nearest > width) {
        row[x] = 0;
      } else if (nearest > width - 1.6) {
        row[x] = pack(pal::ink);
      } else {
        row[x] = pack(nearest <= 2.5 ? inner : colour);
      }
    }
  }
  // Tells cairo that the pixels were written directly, behind its back. The caller owns the
  // returned surface.
  cairo_surface_mark_dirty(out);
  return out;
}

}  // namespace

void draw_snake(cairo_t* cr, double x, double y, int player, int kind, int frame, double scale) {
  if (kind != kActive) {
    Painter painter(cr, x, y, scale, player);
    painter.draw(pose_for(kind, frame));
    return;
  }
  // The active portrait glows in its player's colour, so whose turn it is shows at a glance.
  const int w = static_cast<int>(std::ceil(kSnakeW * scale)),
            h = static_cast<int>(std::ceil(kSnakeH * scale));
  // A new surface starts out transparent, so halo_of sees the alpha of the snake alone and nothing
  // already painted on cr.
  cairo_surface_t* snake = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* scr = cairo_create(snake);
  {
    // The inner block ends the painter, whose destructor still uses scr, before scr is destroyed.
    Painter painter(scr, 0, 0, scale, player);
    painter.draw(pose_for(kind, frame));
  }
  cairo_destroy(scr);
  cairo_surface_t* halo = halo_of(snake, 8 * scale, player == 0 ? pal::p1 : pal::p2);
  cairo_save(cr);
  cairo_set_source_surface(cr, halo, x, y);
  cairo_paint(cr);
  cairo_set_source_surface(cr, snake, x, y);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(halo);
  cairo_surface_destroy(snake);
}

}  // namespace art
