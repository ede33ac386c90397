#include "text.hpp"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace art {

namespace {

// The fallback face is about this many pixels per em for each font pixel of the expected pixel face.
constexpr double kFallbackSizePerScale = 10.0;

// A pixel face has every outline point on its pixel grid: the greatest common divisor of all
// coordinates of a few glyphs is the size of one font pixel in font units.
int detect_grid(FT_Face face) {
  long unit = 0;
  for (const char* c = "H0ena7"; *c; ++c) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) continue;
    const FT_Outline& outline = face->glyph->outline;
    for (int i = 0; i < outline.n_points; ++i) {
      unit = std::gcd(unit, std::labs(outline.points[i].x));
      unit = std::gcd(unit, std::labs(outline.points[i].y));
    }
  }
  if (unit <= 0) return 0;
  const long grid = face->units_per_EM / unit;
  // A grid finer than this is an ordinary outline face, not a pixel face.
  if (grid < 6 || grid > 40 || face->units_per_EM % unit != 0) return 0;
  return static_cast<int>(grid);
}

}  // namespace

Font& font() {
  static Font instance;
  return instance;
}

void Font::load(const std::string& path) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (!path.empty() && FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, path.c_str(), 0, &face) == 0) {
    ft_library_ = lib;
    ft_face_ = face;
    face_ = cairo_ft_font_face_create_for_ft_face(face, 0);
    grid_ = detect_grid(face);
    if (grid_ == 0)
      std::fprintf(stderr, "kessarine-artgen: %s is no pixel face, drawn smoothly\n", path.c_str());
    return;
  }
  if (lib != nullptr) FT_Done_FreeType(lib);
  if (path.empty()) {
    std::fprintf(stderr, "kessarine-artgen: warning: no font given, using DejaVu Sans instead\n");
  } else {
    std::fprintf(stderr, "kessarine-artgen: warning: font '%s' not loaded, using DejaVu Sans instead\n",
                 path.c_str());
  }
}

Font::~Font() {
  if (face_ != nullptr) cairo_font_face_destroy(face_);
  if (ft_face_ != nullptr) FT_Done_Face(static_cast<FT_Face>(ft_face_));
  if (ft_library_ != nullptr) FT_Done_FreeType(static_cast<FT_Library>(ft_library_));
}

void Font::use(cairo_t* cr, int scale) const {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  if (is_pixel_face()) {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, scale * grid_);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  } else {
    if (face_ != nullptr) {
      cairo_set_font_face(cr, face_);
    } else {
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(cr, scale * kFallbackSizePerScale);
  }
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

double text_width(cairo_t* cr, const std::string& s) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, s.c_str(), &ext);
  return ext.x_advance;
}

double cap_height(cairo_t* cr) {
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "H", &ext);
  return -ext.y_bearing;
}

double centred_baseline(cairo_t* cr, double cy) {
  return std::round(cy + cap_height(cr) / 2);
}

double centred_x(cairo_t* cr, const std::string& s, double cx) {
  return std::round(cx - text_width(cr, s) / 2);
}

namespace {
void begin_text(cairo_t* cr) {
  cairo_save(cr);
  if (font().is_pixel_face()) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
}
}  // namespace

void draw_text(cairo_t* cr, const std::string& s, double x, double baseline, Rgb colour) {
  begin_text(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, s.c_str());
  set(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

void draw_text_outlined(cairo_t* cr, const std::string& s, double x, double baseline, Rgb colour, Rgb outline,
                        double width) {
  begin_text(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, x, baseline);
  cairo_text_path(cr, s.c_str());
  // A square join keeps the outline of a pixel face blocky, like the face itself.
  cairo_set_line_join(cr, font().is_pixel_face() ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 2 * width);
  set(cr, outline);
  cairo_stroke_preserve(cr);
  set(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace art
