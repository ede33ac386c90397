/*
 * Paints the tutorial's pages, text and pictures alike, onto the cairo context the caller passes
 * in. draw_tutorial_page picks one page function, and each of those calls frame first, because
 * frame covers the whole page and would hide anything drawn before it. Texts travel as
 * untranslated ids and are mostly looked up in the helper that draws them. Helpers that stack text
 * take a baseline and return the next one, so longer translations push down what follows. The
 * chosen font is state on the context: a helper has to choose its font before it measures or
 * draws, and leaves that font behind.
 */
#include "tutorial.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "draw.hpp"
#include "icons.hpp"
#include "snakes.hpp"
#include "text.hpp"
#include "tile.hpp"
#include "ui.hpp"
#include "words.hpp"

namespace art {

namespace {

constexpr double kMargin = 44;    // left and right edge of the text
constexpr double kBodyTop = 118;  // first line below the title banner
constexpr int kTextScale = 2;     // body text: two screen pixels per font pixel
// Goes with text at kTextScale. fight_row passes a tighter 28 to keep its captions close to their
// tiles.
constexpr double kLineHeight = 34;
// Light, middle and dark tone, in that order. Red marks attacks, teal marks regrouping, and gold
// serves the bullets and the neutral arrows.
constexpr Shades kRed{rgb(255, 150, 130), rgb(214, 60, 44), rgb(120, 24, 20)};
constexpr Shades kGold{pal::gold_light, pal::gold, pal::gold_dark};
constexpr Shades kTeal{rgb(150, 226, 230), rgb(40, 150, 160), rgb(16, 80, 90)};

// ---- page furniture ----

// A translated text with its one %d filled in (the generator needs no more of printf).
std::string with_number(const std::string& format, int n) {
  // Only the first %d is replaced, and a format without one comes back unchanged. "%d left" with 5
  // gives "5 left".
  std::string out = format;
  if (const std::size_t at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

// Takes the title as an untranslated id and the page counted from 0. The border is built from
// filled rectangles, each smaller than the last, so that only a rim of the one below stays
// visible: ink to 2, gold to 6, slate to 15, a line of ink to 16, then parchment.
void frame(cairo_t* cr, const std::string& title_id, int page) {
  const std::string title = Tr(title_id.c_str());
  // Parchment inside a slate frame with gold trim, like the menu buttons.
  cairo_rectangle(cr, 0, 0, kPageW, kPageH);
  set(cr, pal::ink);
  cairo_fill(cr);
  cairo_rectangle(cr, 2, 2, kPageW - 4, kPageH - 4);
  fill_light(cr, 0, 0, kPageW * 0.4, kPageH * 1.3, pal::gold_light, pal::gold, pal::gold_dark);
  // cairo_rectangle adds to the current path, so whatever path is left has to be dropped here or
  // the next fill would cover the larger rectangle again. cairo_fill clears the path itself and
  // needs no such call.
  cairo_new_path(cr);
  cairo_rectangle(cr, 6, 6, kPageW - 12, kPageH - 12);
  fill_light(cr, 0, 0, kPageW * 0.4, kPageH * 1.3, pal::slate_light, pal::slate, pal::slate_dark);
  cairo_new_path(cr);
  cairo_rectangle(cr, 15, 15, kPageW - 30, kPageH - 30);
  set(cr, pal::ink);
  cairo_fill(cr);
  cairo_rectangle(cr, 16, 16, kPageW - 32, kPageH - 32);
  // The light spot sits left of and above the middle, as if lit from there. Once set as the source
  // the context holds its own reference to the pattern, so ours can be released after the fill.
  cairo_pattern_t* p =
      cairo_pattern_create_radial(kPageW * 0.45, kPageH * 0.4, 40, kPageW / 2.0, kPageH / 2.0, kPageW * 0.7);
  stop(p, 0, rgb(252, 245, 224));
  stop(p, 0.7, rgb(242, 229, 194));
  stop(p, 1, rgb(214, 188, 138));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The two left corners get player 1's colours and the two right ones player 2's, the same sides
  // as the gems in the title banner.
  for (const Pt& c :
       {Pt{11, 11}, Pt{kPageW - 11.0, 11}, Pt{11, kPageH - 11.0}, Pt{kPageW - 11.0, kPageH - 11.0}}) {
    gem(cr, c.x, c.y, 20,
        c.x < kPageW / 2.0 ? Shades{pal::p1_light, pal::p1, pal::p1_dark}
                           : Shades{pal::p2_light, pal::p2, pal::p2_dark},
        false);
  }

  // Title banner.
  font().use(cr, 4);
  // Measured with the scale 4 font chosen just above. The plate grows with the translated title
  // and leaves 70 on either side of it for the gems. It runs from y 26 to 98, so 62 is its middle
  // line for both gems and text.
  const double tw = text_width(cr, title);
  const double bw = std::round(tw + 140), bx = std::round((kPageW - bw) / 2);
  bevel_plate(cr, bx, 26, bw, 72, 18, pal::slate, pal::gold, 4);
  gem(cr, bx + 32, 62, 20, {pal::p1_light, pal::p1, pal::p1_dark}, false);
  gem(cr, bx + bw - 32, 62, 20, {pal::p2_light, pal::p2, pal::p2_dark}, false);
  const double tx = centred_x(cr, title, kPageW / 2.0), ty = centred_baseline(cr, 62);
  // The title is drawn twice: first all in ink, moved 4 right and down as a shadow, then in cream
  // on top.
  draw_text_outlined(cr, title, tx + 4, ty + 4, pal::ink, pal::ink, 4);
  draw_text_outlined(cr, title, tx, ty, pal::cream, pal::ink, 4);

  // Footer: how to go on, and where we are.
  font().use(cr, 2);
  // page counts from 0, so page + 1 < kPageCount holds on all pages but the last. The first page
  // leaves out the way back, and the last leaves out Esc because its click already leads to the
  // menu.
  std::string hint =
      page + 1 < kPageCount ? Tr("Click, Space: next page") : Tr("Click, Space: back to the menu");
  if (page > 0) hint += std::string("    ") + Tr("Backspace: back");
  if (page + 1 < kPageCount) hint += std::string("    ") + Tr("Esc: menu");
  draw_text(cr, hint, kMargin, kPageH - 34, pal::brown);
  const std::string num = std::to_string(page + 1) + " / " + std::to_string(kPageCount);
  draw_text(cr, num, std::round(kPageW - kMargin - text_width(cr, num)), kPageH - 34, pal::brown);
  // With y on a half pixel, a line one unit wide covers a single row of pixels on an unscaled
  // context instead of blurring over two.
  cairo_move_to(cr, kMargin, kPageH - 62.5);
  cairo_line_to(cr, kPageW - kMargin, kPageH - 62.5);
  set(cr, pal::parchment_dark);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A translation that runs past the page's frame or into its footer stops the build, naming it:
// the translation is to be shortened.
void must_fit(const std::string& text, double right, double baseline) {
  // right is the x where the text ends. The limit for the baseline lies 3.5 above the footer's
  // rule at kPageH - 62.5. A text that fails ends the whole program with status 1, so callers get
  // no result to check.
  if (right <= kPageW - 20 && baseline <= kPageH - 66) return;  // the English pages reach 634
  std::fprintf(stderr,
               "kessarine-artgen: the tutorial's text \"%s\" runs off its page (to x %.0f, baseline %.0f)\n",
               text.c_str(), right, baseline);
  std::exit(1);
}

// Word-wrapped text; returns the baseline below the last line.
double paragraph(cairo_t* cr, const std::string& text, double x, double baseline, double width, Rgb colour,
                 int scale = kTextScale, double line_height = kLineHeight) {
  // Has to come before the first text_width, or the wrapping would follow the font of whatever was
  // drawn last.
  font().use(cr, scale);
  // Reading word by word treats any run of blanks or line breaks in the translation as one space,
  // so a translation cannot force a line break.
  std::istringstream words(Tr(text.c_str()));
  std::string word, line;
  // Checks the line before drawing it and moves the baseline on afterwards. That is why the value
  // returned is already the place for the next line, and why an empty text draws nothing and
  // returns the baseline it was given.
  auto flush = [&] {
    must_fit(line, x + text_width(cr, line), baseline);
    draw_text(cr, line, x, baseline, colour);
    baseline += line_height;
    line.clear();
  };
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The test for an empty line keeps a first word wider than width from flushing a blank line.
    // Such a word gets a line of its own, unbroken, and is accepted as long as must_fit finds it
    // inside the page.
    if (!line.empty() && text_width(cr, candidate) > width) {
      flush();
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) flush();
  return baseline;
}

// A point with a small gem before it.
double bullet(cairo_t* cr, const std::string& text, double x, double baseline, double width) {
  // Placed from the first baseline, so the gem stays beside the first line however many lines
  // follow. The text is indented by 26 and its width cut by the same amount, which leaves the
  // right edge where the caller put it. A point of one line moves the baseline by 34 + 6 = 40, one
  // of two lines by 74.
  gem(cr, x + 8, baseline - 9, 14, kGold, false);
  return paragraph(cr, text, x + 26, baseline, width - 26, pal::ink) + 6;
}

// Hands the baseline from point to point and returns the one after the last, where callers go on
// with further points or a key_row.
double bullets(cairo_t* cr, const std::vector<std::string>& lines, double x, double baseline, double width) {
  for (const std::string& l : lines) baseline = bullet(cr, l, x, baseline, width);
  return baseline;
}

// One line centred on cx, without wrapping and without must_fit. The colour and scale can be
// changed for use on dark map windows or in narrow gaps.
void label(cairo_t* cr, const std::string& text, double cx, double baseline, Rgb colour = pal::brown,
           int scale = kTextScale) {
  font().use(cr, scale);
  const std::string shown = Tr(text.c_str());
  draw_text(cr, shown, centred_x(cr, shown, cx), baseline, colour);
}

// A dark window onto the map, as the game shows it.
void map_window(cairo_t* cr, double x, double y, double w, double h) {
  rounded_rect(cr, x - 4, y - 4, w + 8, h + 8, 10);
  set(cr, pal::ink);
  cairo_fill(cr);
  rounded_rect(cr, x - 2, y - 2, w + 4, h + 4, 8);
  set(cr, pal::gold_dark);
  cairo_fill(cr);
  // The clip keeps the water inside the rounded corners. A cairo clip can only shrink, so save and
  // restore are what lift it again. Tiles drawn later are therefore not clipped to the window, and
  // callers have to place them inside it.
  cairo_save(cr);
  rounded_rect(cr, x, y, w, h, 6);
  cairo_clip(cr);
  draw_water(cr, x, y, w, h);
  cairo_restore(cr);
}

// t is the picture index of draw_tile, so 3 is a ripe meadow (3 % 3 = 0, 3 / 3 = 1). The pages
// with a grid use t -1 for an empty place and skip it before calling cell, which does not test t
// itself. A negative units or element leaves out the number or the symbol. Elements are 0 water, 1
// fire, 2 leaf.
struct Cell {
  int t, owner, units, element;
  bool warn;
};

// A tile with everything the game draws on it: number, element and warning sign.
void cell(cairo_t* cr, double x, double y, double s, const Cell& c, bool odd_row = false) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  draw_tile(cr, 0, 0, c.t, c.owner);
  cairo_restore(cr);
  // The number is drawn outside the scaled context, because the font is used at whole multiples
  // only: 1 below a tile scale of 1.4, else 2. Its place is scaled by hand and rounded to whole
  // pixels. The 4 * s is the top of the digits, and the ascent turns it into a baseline.
  if (c.units >= 0) {
    const int k = s >= 1.4 ? 2 : 1;
    font().use(cr, k);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    draw_text(cr, std::to_string(c.units), std::round(x + (odd_row ? 22 : 24) * s),
              std::round(y + 4 * s + fe.ascent), pal::white);
  }
  // Back into tile coordinates, where the box is 64 x 64, so that symbol and signs grow with the
  // tile. They come after the tile and number and lie on top.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  if (c.element >= 0) draw_element(cr, 12, 32, c.element);
  if (c.warn) {
    // The game shows both in the last round: the sign all turn, the blink after the round end.
    draw_last_round_sign(cr, 46, 20);
    draw_warning(cr, 16, 8, 2);
  }
  cairo_restore(cr);
}

// Cell at column/row of a small map laid out at the game's pitch, scaled.
Pt grid_pos(double x0, double y0, double s, int col, int row) {
  // Tiles are 64 apart, rows only 48, and odd rows are shifted by half a tile. Column 1, row 1 at
  // scale 1.5 lies (64 + 32) * 1.5 = 144 right of and 48 * 1.5 = 72 below the origin.
  return {x0 + (64 * col + (row % 2 ? 32 : 0)) * s, y0 + 48 * row * s};
}

// The tip is the shape's first point, so (x, y) is exactly the spot pointed at, whatever the
// scale.
void pointer(cairo_t* cr, double x, double y, double s = 1.0) {
  const std::vector<Pt> shape = {{0, 0}, {0, 17}, {4.2, 13}, {7, 19.5}, {9.8, 18.3}, {7.2, 12}, {12.5, 12}};
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  poly_path(cr, shape);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2.4);
  // The path is kept for the white fill, which then covers the inner half of the stroke and leaves
  // an ink rim 1.2 wide outside the shape.
  cairo_stroke_preserve(cr);
  set(cr, pal::white);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A mouse seen from above with the left (0) or right (1) button lit, or none (-1).
void mouse(cairo_t* cr, double x, double y, int button, double s = 1.0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, s, s);
  // The outline fills a box 40 x 58 at scale 1. It is needed twice, once to draw the body and once
  // as the clip for the lit button.
  auto body = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 22);
    cairo_curve_to(cr, 0, 6, 8, 0, 20, 0);
    cairo_curve_to(cr, 32, 0, 40, 6, 40, 22);
    cairo_line_to(cr, 40, 38);
    cairo_curve_to(cr, 40, 52, 32, 58, 20, 58);
    cairo_curve_to(cr, 8, 58, 0, 52, 0, 38);
    cairo_close_path(cr);
  };
  body();
  set(cr, pal::ink);
  cairo_set_line_width(cr, 3);
  cairo_stroke_preserve(cr);
  fill_light(cr, 0, 0, 40, 58, pal::white, rgb(222, 218, 210), rgb(160, 156, 150));
  cairo_new_path(cr);
  for (int b = 0; b < 2; ++b) {
    // A button of -1 matches neither turn of the loop, so nothing is lit.
    if (b != button) continue;
    cairo_save(cr);
    body();
    // Without the clip the gold rectangle, one half of the top 24 units, would stick out past the
    // rounded shoulder. The restore below lifts the clip again before the dividing lines are
    // drawn.
    cairo_clip(cr);
    cairo_rectangle(cr, b == 0 ? 0 : 20, 0, 20, 24);
    set(cr, pal::gold);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_move_to(cr, 20, 0);
  cairo_line_to(cr, 20, 24);
  cairo_move_to(cr, 0, 24);
  cairo_line_to(cr, 40, 24);
  set(cr, pal::ink);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A keyboard key with its label; returns its width.
double keycap(cairo_t* cr, double x, double y, const std::string& text, double min_w = 44, double h = 44,
              double padding = 22) {
  font().use(cr, 2);
  const double w = std::max(min_w, std::round(text_width(cr, text) + padding));
  rounded_rect(cr, x, y, w, h, 7);
  set(cr, pal::ink);
  cairo_fill(cr);
  rounded_rect(cr, x + 2, y + 2, w - 4, h - 4, 5);
  set(cr, rgb(150, 144, 134));
  cairo_fill(cr);
  // The bright top face ends 8 above the lower edge while the grey below it ends 2 above, which
  // leaves a strip of 6 that reads as the key's front. The label is centred 3 above the cap's
  // middle to sit on the top face: at h 44 that is y + 19, not y + 22.
  rounded_rect(cr, x + 4, y + 3, w - 8, h - 11, 4);
  fill_light(cr, x, y, x + w * 0.3, y + h, pal::white, rgb(236, 230, 218), rgb(206, 198, 184));
  cairo_new_path(cr);
  draw_text(cr, text, centred_x(cr, text, x + w / 2), centred_baseline(cr, y + (h - 6) / 2), pal::ink);
  return w;
}

// A gamepad button as the game's prompts show it: the face buttons as discs in their usual colours,
// the others (shoulders, Start, Back) as dark plates with their name. Returns its width.
double pad_button(cairo_t* cr, double x, double y, const std::string& name, double h = 44) {
  font().use(cr, 2);
  const std::string faces = "ABXY";
  const Rgb colours[4] = {rgb(60, 170, 70), rgb(200, 60, 50), rgb(50, 110, 210), rgb(220, 180, 40)};
  // The size test is needed because find looks for substrings: "AB" would be found too. The
  // position found also picks the colour, so the letters in faces and the entries of colours have
  // to stay in the same order.
  const bool face = name.size() == 1 && faces.find(name) != std::string::npos;
  // A disc is as wide as it is high. A plate takes its translated name plus 0.6 of the height,
  // about 26 at h 44, to clear the round ends.
  const double w = face ? h : std::round(text_width(cr, name) + h * 0.6);
  if (face) {
    const Rgb c = colours[faces.find(name)];
    cairo_arc(cr, x + h / 2, y + h / 2, h / 2, 0, 2 * M_PI);
    set(cr, pal::ink);
    cairo_fill(cr);
    cairo_arc(cr, x + h / 2, y + h / 2, h / 2 - 2.5, 0, 2 * M_PI);
    fill_light(cr, x, y, x + h, y + h, lighten(c, 0.35), c, darken(c, 0.35));
    cairo_new_path(cr);
  } else {
    rounded_rect(cr, x, y + 3, w, h - 6, (h - 6) / 2);
    set(cr, pal::ink);
    cairo_fill(cr);
    rounded_rect(cr, x + 2, y + 5, w - 4, h - 10, (h - 10) / 2);
    fill_light(cr, x, y, x + w * 0.3, y + h, pal::slate_light, pal::slate, pal::slate_dark);
    cairo_new_path(cr);
  }
  const double tx = centred_x(cr, name, x + w / 2), ty = centred_baseline(cr, y + h / 2);
  draw_text_outlined(cr, name, tx, ty, pal::white, pal::ink, 2);
  return w;
}

// The key names of the rows below that a keyboard may label otherwise (German "Strg").
[[maybe_unused]] constexpr const char* kKeyNames[] = {N_("Ctrl+Z"), N_("Ctrl+Y"), N_("Delete"), N_("Home")};

// A row of keys and pad buttons, each group followed by what it does: "key:Space", "pad:A", then text.
// Returns the x after the row.
double key_row(cairo_t* cr, double x, double y, const std::vector<std::vector<std::string>>& groups,
               double h = 34, double group_gap = 22) {
  for (const auto& group : groups) {
    // The last entry of a group is its text, so the loop stops one short of it. A group needs at
    // least that one entry, since back() is called on it below.
    for (std::size_t i = 0; i + 1 < group.size(); ++i) {
      // Both prefixes are four characters long, so substr(4) leaves the bare name. Cutting it
      // before the lookup makes "Space" the id to translate, not "key:Space". An entry shorter
      // than four characters would make substr throw.
      const std::string& g = group[i];
      const std::string name =
          Tr(g.substr(4).c_str());  // "Space" and "Enter" as the game's prompts name them
      // Whatever does not start with "pad:" is drawn as a key. With h as the smallest width, a key
      // with a single letter comes out about square.
      x +=
          (g.rfind("pad:", 0) == 0 ? pad_button(cr, x, y, name, h) : keycap(cr, x, y, name, h, h, h * 0.45)) +
          4;
    }
    // Chosen again here, since a group that holds only text has drawn no button that would have
    // set the font.
    font().use(cr, 2);
    const std::string what = Tr(group.back().c_str());
    must_fit(what, x + 4 + text_width(cr, what), y);
    draw_text(cr, what, x + 4, centred_baseline(cr, y + (h - 6) / 2), pal::ink);
    x += 4 + text_width(cr, what) + group_gap;
  }
  return x;
}

// The count of carried snakes as the game draws it: white on a dark box right of the carried icon.
void carried_count(cairo_t* cr, const std::string& n, double x, double y) {
  // y is the top of the box. The font's ascent turns it into the baseline, and box and digits
  // therefore have to use the same font.
  font().use(cr, 2);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_rectangle(cr, x, y, std::round(text_width(cr, n)) + 1, std::round(fe.ascent + fe.descent));
  set(cr, pal::ink);
  cairo_fill(cr);
  draw_text(cr, n, x, std::round(y + fe.ascent), pal::white);
}

// One group of keys and pad buttons centred on cx, without a text after it.
void centred_key_row(cairo_t* cr, double cx, double y, const std::vector<std::string>& group, double h) {
  // The width is known only once the row has been drawn, so the row is first drawn into a group
  // that is thrown away, then again at its real place. The 8 taken off are the 4 after the last
  // button and the 4 before the text; the gap between groups is 0 here.
  cairo_push_group(cr);
  const double w = key_row(cr, 0, y, {group}, h, 0) - 8;  // less the gaps after the last glyph
  cairo_pattern_destroy(cairo_pop_group(cr));
  key_row(cr, std::round(cx - w / 2), y, {group}, h, 0);
}

// ---- the pages ----

void page_goal(cairo_t* cr) {
  frame(cr, N_("Two players, one goal"), 0);
  draw_snake(cr, 60, 112, 0, kIdle, 1, 1.0);
  draw_snake(cr, kPageW - 220, 112, 1, kIdle, 1, 1.0);
  const double s = 1.0, wx = 282, wy = 128;
  map_window(cr, wx, wy, 396, 170);
  // The grid just fits the window of 396 x 170: the odd row has room up to 22 + 4 * 64 + 32 + 64 =
  // 374, and the third row ends at 5 + 96 + 64 = 165. A larger scale or another row would run over
  // the frame.
  const double x0 = wx + 22, y0 = wy + 5;
  const Cell cells[3][5] = {{{0, 1, 9, 0, false},
                             {3, 1, 4, 2, false},
                             {1, 0, 6, 1, false},
                             {2, 2, 3, 0, false},
                             {0, 2, 8, 1, false}},
                            {{1, 1, 5, 1, false},
                             {2, 0, 2, 2, false},
                             {4, 0, 7, 0, false},
                             {3, 2, 11, 2, false},
                             {-1, 0, 0, 0, false}},
                            {{4, 1, 3, 2, false},
                             {0, 1, 12, 0, false},
                             {5, 0, 4, 1, false},
                             {1, 2, 6, 2, false},
                             {4, 2, 2, 0, false}}};
  for (int col = 0; col < 5; ++col) {
    for (int row = 0; row < 3; ++row) {
      const Cell& c = cells[row][col];
      // The place in row 1, column 4 stays empty and shows the water.
      if (c.t < 0) continue;
      const Pt p = grid_pos(x0, y0, s, col, row);
      cell(cr, p.x, p.y, s, c, row % 2 == 1);
    }
  }
  label(cr, N_("Player 1: blue"), 140, 318, pal::p1_dark);
  label(cr, N_("Player 2: orange"), kPageW - 140, 318, pal::p2_dark);
  bullets(cr,
          {N_("Two players share one mouse and keyboard and take turns. Player 1 is blue and moves first, "
              "player 2 "
              "is orange. The portrait of the player to move glows in its colour."),
           N_("Every tile holds snakes of one element. Your tiles have your colour; grey tiles are neutral."),
           N_("In your turn you may attack once and regroup once."),
           N_("Press Enter to end your turn. When both have moved, the round ends."),
           N_("When a turn ends, a player who owns no tile has lost.")},
          kMargin, 372, kPageW - 2 * kMargin);
}

void page_land(cairo_t* cr) {
  frame(cr, N_("The land"), 1);
  // A table with ages across and kinds of land down. A tile measures 64 * 1.35 = 86.4, so steps of
  // 102 and 96 leave narrow gaps, and 32 * s is the middle of a tile for the headings.
  const double s = 1.35, x0 = 60, y0 = 148, dx = 102, dy = 96;
  const char* ages[3] = {N_("fresh"), N_("ripe"), N_("withered")};
  for (int a = 0; a < 3; ++a) label(cr, ages[a], x0 + dx * a + 32 * s, y0 - 12);
  const char* names[3] = {N_("Meadow"), N_("Marsh"), N_("Hills")};
  const char* facts[3] = {N_("lasts 6 rounds, +2 snakes a round"), N_("lasts 3 rounds, +3 snakes a round"),
                          N_("lasts 6 rounds, +1 snake a round")};
  for (int v = 0; v < 3; ++v) {
    // v + 3 * a is the inverse of draw_tile's split: withered marsh is 1 + 3 * 2 = 7, and 7 % 3 =
    // 1, 7 / 3 = 2. The number and symbol are switched off with -1.
    for (int a = 0; a < 3; ++a) cell(cr, x0 + dx * a, y0 + dy * v, s, {v + 3 * a, 1, -1, -1, false});
    const double tx = x0 + dx * 3 + 14, base = y0 + dy * v + 54;
    // Chosen anew for each row, because paragraph leaves the font at scale 2. The name has 164
    // units before the facts begin.
    font().use(cr, 3);
    draw_text(cr, Tr(names[v]), tx, base, pal::ink);
    paragraph(cr, facts[v], tx + 164, base, kPageW - kMargin - (tx + 164), pal::ink);  // to the margin
  }
  bullets(cr,
          {N_("A tile wears only while it is owned. As its life runs down it ages from fresh to ripe to "
              "withered, so "
              "older tiles have fewer rounds left. The pips on the left of a tile show its age."),
           N_("Neutral tiles, with a grey rim, never wear or grow.")},
          kMargin, 466, kPageW - 2 * kMargin);
}

void element_cycle(cairo_t* cr, double cx, double cy, double r) {
  // Water at the top, fire lower left, leaf lower right; each arrow points at the element it beats.
  const Pt pos[3] = {{cx, cy - r}, {cx - r * 0.87, cy + r * 0.5}, {cx + r * 0.87, cy + r * 0.5}};
  // Element e beats element (e + 1) % 3, so the order of pos has to follow the element numbers: 0
  // to 1, 1 to 2, and 2 back to 0.
  for (int e = 0; e < 3; ++e) {
    const Pt a = pos[e], b = pos[(e + 1) % 3];
    const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Both ends of an arrow stop 46 from the centres, 8 clear of the discs of radius 38. With r 84
    // the discs are about 146 apart, leaving arrows about 54 long. A side shorter than 92 would
    // turn the arrow round.
    const double cut = 46;
    curved_arrow(cr, {a.x + dx / len * cut, a.y + dy / len * cut},
                 {b.x - dx / len * cut, b.y - dy / len * cut}, -18, kGold, 6);
  }
  for (int e = 0; e < 3; ++e) {
    cairo_arc(cr, pos[e].x, pos[e].y, 38, 0, 2 * M_PI);
    set(cr, pal::ink);
    cairo_fill(cr);
    cairo_arc(cr, pos[e].x, pos[e].y, 35.5, 0, 2 * M_PI);
    fill_light(cr, pos[e].x - 36, pos[e].y - 36, pos[e].x + 36, pos[e].y + 36, pal::slate_light, pal::slate,
               pal::slate_dark);
    cairo_new_path(cr);
    draw_element(cr, pos[e].x - 40, pos[e].y - 24, e, 2.0);
  }
}

// Draws attacker, arrow, target, "=" and both tiles afterwards in a strip 366 wide. Nothing is
// worked out here: the caller gives the results, and they have to agree with the caption and with
// the rules listed further down the page.
void fight_row(cairo_t* cr, double x, double y, const Cell& attacker, const Cell& target, const Cell& after_a,
               const Cell& after_t, const std::string& caption) {
  const double s = 1.0;
  cell(cr, x, y, s, attacker);
  curved_arrow(cr, {x + 64, y + 30}, {x + 102, y + 30}, 0, kRed, 5);
  cell(cr, x + 106, y, s, target);
  font().use(cr, 3);
  draw_text(cr, "=", x + 194, y + 44, pal::ink);
  cell(cr, x + 234, y, s, after_a);
  cell(cr, x + 302, y, s, after_t);
  paragraph(cr, caption, x, y + 90, kPageW - kMargin - x, pal::ink, 2, 28);
}

void page_combat(cairo_t* cr) {
  frame(cr, N_("Elements and combat"), 2);
  element_cycle(cr, 196, 222, 84);
  // Water has factor 2 against fire: 10 * 2 = 20 against 10 * 1 = 10. The winner loses 10 / 2 = 5
  // and keeps 5. The taken tile changes owner to 1 but keeps its picture and element, with 0
  // snakes.
  fight_row(cr, 408, 112, {0, 1, 10, 0, false}, {3, 2, 10, 1, false}, {0, 1, 5, 0, false},
            {3, 1, 0, 1, false}, N_("10 water attack 10 fire: 20 against 10. Taken, 5 water left."));
  // Leaf has factor 2 against water: 7 * 2 = 14 against 15 * 1 = 15. The defender loses 14 / 1 =
  // 14 and keeps 1. The attacking tile drops to 0 but stays with player 1.
  fight_row(
      cr, 408, 248, {1, 1, 7, 2, false}, {5, 2, 15, 0, false}, {1, 1, 0, 2, false}, {5, 2, 1, 0, false},
      N_("7 leaf attack 15 water: 14 against 15. The defence holds with 1 snake left; the attacking tile is "
         "emptied."));
  bullets(
      cr,
      {N_("Water beats fire, fire beats leaf, leaf beats water. Strength = snakes x factor: 2 for the side "
          "whose "
          "element beats the other's, else 1."),
       N_("Higher strength wins, equal strength goes to the attacker. The winner loses the loser's strength "
          "divided by its own factor (rounded down); the loser's tile is emptied."),
       N_("A taken tile keeps its element and life and holds 0 snakes.")},
      kMargin, 444, kPageW - 2 * kMargin);
}

void page_attack(cairo_t* cr) {
  frame(cr, N_("Selecting and attacking"), 3);
  const double s = 1.5, wx = 60, wy = 130;
  map_window(cr, wx, wy, 420, 250);
  const double x0 = wx + 18, y0 = wy + 14;
  const Cell cells[3][4] = {
      {{0, 1, 6, 2, false}, {3, 1, 9, 0, false}, {2, 2, 4, 1, false}, {1, 0, 3, 2, false}},
      {{4, 1, 2, 1, false}, {1, 1, 12, 2, false}, {0, 2, 5, 0, false}, {-1, 0, 0, 0, false}},
      {{2, 0, 3, 0, false}, {5, 1, 4, 1, false}, {3, 2, 7, 2, false}, {-1, 0, 0, 0, false}}};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const Cell& c = cells[row][col];
      if (c.t < 0) continue;
      const Pt p = grid_pos(x0, y0, s, col, row);
      // Leaves out tiles that would cross the window's right edge, as a fourth tile in the odd row
      // would (414 + 96 = 510 against 480). Downwards 40 more is allowed: the third row ends at
      // 144 + 144 + 96 = 384, just past the window's edge at 380, and is still drawn.
      if (p.x + 64 * s > wx + 420 || p.y + 64 * s > wy + 250 + 40) continue;
      cell(cr, p.x, p.y, s, c, row % 2 == 1);
    }
  }
  // The selected tile (row 1, column 1) with its arrow, attacking its neighbour to the right.
  const Pt sel = grid_pos(x0, y0, s, 1, 1), tgt = grid_pos(x0, y0, s, 2, 1);
  curved_arrow(cr, {sel.x + 40 * s, sel.y + 40 * s}, {tgt.x + 22 * s, tgt.y + 38 * s}, 22, kRed, 7);
  draw_arrow(cr, sel.x + 24 * s, sel.y + 4, s);
  pointer(cr, tgt.x + 36 * s, tgt.y + 30 * s, 1.4);

  mouse(cr, 560, 140, 0, 1.3);
  paragraph(cr, N_("Left button: select and attack"), 630, 170, 280, pal::ink);
  draw_move_icon(cr, 560, 240, 0, 1.2);
  paragraph(cr, N_("In the panel: your attack is still available"), 630, 262, 280, pal::ink);
  // Without a mouse: the same at the cursor, and the jump to one's own tiles.
  key_row(cr, 560, 316, {{"key:Space", "pad:A", N_("as the left button")}}, 40);
  key_row(cr, 560, 364, {{"key:Tab", "pad:LB", "pad:RB", N_("to your tiles")}}, 40);
  const double end =
      bullets(cr,
              {N_("Left-click one of your tiles to select it: an arrow bobs over it."),
               N_("Then left-click a neighbouring tile that you do not own to attack it. One attack a turn."),
               N_("Click the selected tile again to deselect it (pad: B).")},
              kMargin, 440, kPageW - 2 * kMargin);
  bullet(cr, N_("The arrows or Q W E A S D (pad: d-pad, stick) move the cursor."), kMargin, end,
         kPageW - 2 * kMargin);
}

void page_regroup(cairo_t* cr) {
  frame(cr, N_("Regrouping"), 4);
  const double s = 1.4;
  // Exchange: two own tiles anywhere trade element and snakes.
  label(cr, N_("Exchange"), 240, 138, pal::ink, 3);
  map_window(cr, 64, 152, 352, 130);
  // Shown before the swap. Both tiles belong to player 1, and the arrows run both ways because
  // element and snakes of each go to the other.
  cell(cr, 84, 170, s, {0, 1, 12, 0, false});
  cell(cr, 306, 170, s, {4, 1, 3, 1, false});
  curved_arrow(cr, {180, 196}, {300, 196}, 22, kTeal, 5);
  curved_arrow(cr, {300, 252}, {180, 252}, 22, kTeal, 5);
  draw_arrow(cr, 84 + 24 * s, 172, s);
  // The tile's middle is at 84 + 32 * 1.4, about 129. The mouse is 40 * 0.8 = 32 wide and so
  // starts at 113, with its label centred on 129. The other three mice are placed the same way,
  // and the carry half is this half moved right by 480.
  mouse(cr, 113, 296, 0, 0.8);
  label(cr, N_("select"), 129, 374);
  mouse(cr, 335, 296, 0, 0.8);
  label(cr, N_("swap"), 351, 374);
  // Carry: right-click picks all snakes up, right-click on the same element sets them down.
  label(cr, N_("Carry"), 720, 138, pal::ink, 3);
  map_window(cr, 544, 152, 352, 130);
  // Caught halfway: the first tile is already at 0, its 7 snakes hang at the pointer, and the
  // second still shows 5. Both tiles have element 2, since carrying needs the same element.
  cell(cr, 564, 170, s, {1, 1, 0, 2, false});
  cell(cr, 786, 170, s, {2, 1, 5, 2, false});
  curved_arrow(cr, {664, 196}, {780, 196}, 26, kTeal, 5);
  draw_element(cr, 700, 218, 2);
  carried_count(cr, "7", 742, 214);
  pointer(cr, 700, 218);
  mouse(cr, 593, 296, 1, 0.8);
  label(cr, N_("pick up"), 609, 374);
  mouse(cr, 815, 296, 1, 0.8);
  label(cr, N_("set down"), 831, 374);
  // The same at the cursor without a mouse.
  centred_key_row(cr, 240, 298, {"key:Space", "pad:A", ""}, 40);
  centred_key_row(cr, 720, 298, {"key:C", "pad:X", ""}, 40);
  bullets(cr,
          {N_("Once a turn you may regroup, in one of two ways:"),
           N_("Exchange: select one of your tiles, then left-click another of your tiles anywhere. They swap "
              "element "
              "and snakes."),
           N_("Carry: right-click one of your tiles to pick up all its snakes, then right-click one of your "
              "tiles of "
              "the same element to set them down. A left-click selection puts them back.")},
          kMargin, 420, kPageW - 2 * kMargin);
}

void page_round(cairo_t* cr) {
  frame(cr, N_("The end of a round"), 5);
  map_window(cr, 40, 128, kPageW - 80, 190);
  // One meadow tile of player 1 from its first round to its end.
  const Cell steps[6] = {{0, 1, 4, 2, false},  {0, 1, 6, 2, false},  {3, 1, 8, 2, false},
                         {3, 1, 10, 2, false}, {6, 1, 12, 2, false}, {6, 1, 14, 2, true}};
  // The steps follow the meadow's figures on the land page: six rounds, 2 more snakes each time,
  // the age changing every second round. The fourth tile is ripe, has 4 + 3 * 2 = 10 snakes and 6
  // - 3 = 3 rounds left. Only the last carries the warning. Change these figures together.
  const double s = 1.4, step = 126, x0 = 56, y0 = 148;
  // Seven places for six steps: the seventh is the vanished tile, so steps must not be read at i =
  // 6.
  for (int i = 0; i < 7; ++i) {
    const double x = x0 + step * i;
    if (i < 6) {
      cell(cr, x, y0, s, steps[i]);
    } else {
      // Gone: only the empty place is left.
      cairo_save(cr);
      const double dash[2] = {6, 5};
      // The dash pattern belongs to the saved state, so the restore makes later strokes solid
      // again.
      cairo_set_dash(cr, dash, 2, 0);
      poly_path(cr, inset(hex_corners(x, y0, 64 * s), 2));
      set(cr, rgb(90, 130, 140));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    if (i > 0) {
      // Arrow and words stand in the gap before the tile, 126 - 89.6 = 36.4 wide, which is why the
      // words use the smallest font. The first tile has nothing before it and gets neither.
      curved_arrow(cr, {x - step + 64 * s + 4, y0 + 45}, {x - 5, y0 + 45}, 0, kGold, 4);
      label(cr, N_("round"), x - (step - 64 * s) / 2, y0 + 30, pal::gold_light, 1);
      label(cr, N_("end"), x - (step - 64 * s) / 2, y0 + 72, pal::gold_light, 1);
    }
    label(cr, i < 6 ? with_number(Tr("%d left"), 6 - i) : N_("gone"), x + 32 * s, y0 + 140, pal::cream);
  }
  const double end_of_round_notes = bullets(
      cr,
      {N_("After player 2's turn the round ends. Every owned tile loses a round of life and grows snakes: "
          "meadow "
          "+2, marsh +3, hills +1."),
       N_("As its life runs down it ages from fresh to ripe to withered."),
       N_("When its life is spent the tile vanishes with its snakes."),
       N_("A blinking warning sign marks tiles in their last round. Neutral tiles never wear or grow.")},
      kMargin, 370, kPageW - 2 * kMargin);
  // The sign that stays, twice its size, then what it means.
  const double base = end_of_round_notes;
  // Built by hand in the manner of bullet, because the sign stands between the gem and the text.
  // The text starts at 62 instead of 26, and the width shrinks by 62 so that the right edge
  // matches the points above.
  gem(cr, kMargin + 8, base - 9, 14, kGold, false);
  cairo_save(cr);
  cairo_translate(cr, kMargin + 28, base - 22);
  cairo_scale(cr, 2, 2);
  draw_last_round_sign(cr, 0, 0);
  cairo_restore(cr);
  paragraph(cr, N_("This small red sign stays on such a tile all turn long."), kMargin + 62, base,
            kPageW - 2 * kMargin - 62, pal::ink);
}

void page_keys(cairo_t* cr) {
  frame(cr, N_("Winning and the keys"), 6);
  draw_snake(cr, 36, 116, 0, kVictory, 0, 0.9);
  draw_snake(cr, 196, 116, 1, kDefeat, 0, 0.9);
  label(cr, N_("wins"), 108, 300, pal::p1_dark);
  label(cr, N_("loses"), 268, 300, pal::p2_dark);
  // The panel as the game shows it, with the numbers in place.
  const double px = 404, py = 118;
  // The window leaves 14 to the left, right and bottom of the panel but none at the top, so the
  // panel hangs from the window's upper edge.
  map_window(cr, px - 14, py, kPanelW + 28, kPanelH + 14);
  draw_panel(cr, px, py);
  draw_move_icon(cr, px + 16, py + 30, 0);
  draw_move_icon(cr, px + 180, py + 30, 1);
  // cx and top count from the panel's corner, and top is the upper edge of the digits. The font
  // has to be chosen before its extents are read, because the ascent differs with k.
  auto number = [&](const std::string& n, int k, double cx, double top) {
    font().use(cr, k);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    draw_text(cr, n, centred_x(cr, n, px + cx), std::round(py + top + fe.ascent), pal::white);
  };
  number("3", 3, 120, 16);
  number("14", 2, 40, 85);
  number("9", 2, 116, 130);
  number("21", 2, 194, 85);
  font().use(cr, 1);
  draw_text(cr, Tr("Player 1"), centred_x(cr, Tr("Player 1"), px + 120), py + 65, pal::p1_light);
  // Labels with leader lines to what they name.
  const double lx = px + kPanelW + 44;
  // The leader starts beside the first line of the text and ends in a dot at the point to. Its
  // start does not depend on how many lines the text wraps to, but the baselines given below have
  // to leave room for them.
  auto callout = [&](const std::string& text, double baseline, Pt to) {
    const double end = paragraph(cr, text, lx, baseline, kPageW - kMargin - lx, pal::brown);
    (void)end;
    cairo_move_to(cr, lx - 6, baseline - 8);
    cairo_line_to(cr, to.x, to.y);
    set(cr, pal::brown);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, to.x, to.y, 3, 0, 2 * M_PI);
    cairo_fill(cr);
  };
  callout(N_("round and whose turn"), py + 30, {px + 166, py + 22});
  callout(N_("actions left"), py + 80, {px + 222, py + 64});
  callout(N_("your snakes of each element"), py + 134, {px + 222, py + 110});
  // The cap's returned width is not used: the text starts at a fixed x, 16 past a cap of the least
  // width 100. The Esc pair is spaced the same way, 480 + 80 + 16 = 576.
  keycap(cr, kMargin, 332, Tr("Enter"), 100);
  paragraph(cr, N_("end your turn"), kMargin + 116, 362, 300, pal::ink);
  keycap(cr, 480, 332, "Esc", 80);
  paragraph(cr, N_("leave the game (asks first)"), 576, 362, 340, pal::ink);
  key_row(cr, 312, 332, {{std::string("pad:") + Tr(N_("hold Start")), ""}}, 44, 0);
  const double notes_end = bullets(
      cr,
      {N_("When a turn ends, a player who owns no tile has lost. If both lose their last tiles at once, "
          "nobody "
          "wins."),
       N_("The panel shows the round, whose turn it is, the snakes of the player to move by element, and the "
          "actions left in this turn."),
       N_("Point at an edge of the screen to scroll the map.")},
      kMargin, 430, kPageW - 2 * kMargin);
  // notes_end is a baseline while key_row wants the top of its buttons, so the row is raised by 26
  // and its height of 32 reaches 6 below that baseline. The gap of 14 instead of 22 helps five
  // groups share one line.
  key_row(cr, kMargin, notes_end - 26,
          {{"key:H", "pad:Y", N_("advice")},
           {"key:Home", N_("your tiles")},
           {"key:V", N_("overview")},
           {"key:R", N_("report")},
           {"key:Ctrl+Z", "key:Ctrl+Y", N_("undo, redo")}},
          32, 14);
}

void page_editor(cairo_t* cr) {
  frame(cr, N_("The level editor"), 7);
  const double s = 0.8;
  double x = 56, y = 126;
  // Land: 1 2 3.
  const char* land[3] = {"1", "2", "3"};
  for (int v = 0; v < 3; ++v) {
    // Keys stand 64 apart and are 44 wide. The tile below is 64 * 0.8 = 51.2 wide, so moving it 3
    // left roughly centres it under its key. The label's 86 is the middle of the second key, 64 +
    // 22.
    keycap(cr, x + v * 64, y, land[v]);
    cell(cr, x + v * 64 - 3, y + 52, s, {v, 0, -1, -1, false});
  }
  label(cr, N_("land"), x + 86, y + 132);
  // Age: Q W E.
  x = 300;
  const char* age[3] = {"Q", "W", "E"};
  for (int a = 0; a < 3; ++a) {
    keycap(cr, x + a * 64, y, age[a]);
    // Meadow in each of its three ages: 3 * a leaves the kind of land at 0.
    cell(cr, x + a * 64 - 3, y + 52, s, {3 * a, 0, -1, -1, false});
  }
  label(cr, N_("age"), x + 86, y + 132);
  // Starts: 8 9.
  x = 544;
  keycap(cr, x, y, "8");
  cell(cr, x - 3, y + 52, s, {0, 1, -1, -1, false});
  keycap(cr, x + 64, y, "9");
  cell(cr, x + 61, y + 52, s, {0, 2, -1, -1, false});
  // The middle of two keys, which together span 64 + 44 = 108.
  label(cr, N_("starts"), x + 54, y + 132);
  // Mouse: paint and erase.
  x = 724;
  mouse(cr, x, y + 10, 0, 1.0);
  label(cr, N_("paint"), x + 20, y + 96);
  mouse(cr, x + 100, y + 10, 1, 1.0);
  label(cr, N_("erase"), x + 120, y + 96);
  // File keys.
  y = 300;
  x = 56;
  // x moves on by the real width of each cap, so longer translated names push the next keys and
  // the text after them to the right.
  for (const char* k : {N_("Ctrl+N"), N_("Ctrl+S"), N_("Ctrl+L"), "Esc"}) x += keycap(cr, x, y, Tr(k)) + 14;
  // Left of the size controls at 700.
  paragraph(cr, N_("new, save, load, menu"), x + 4, y + 30, std::min(280.0, 700 - 12 - (x + 4)), pal::ink);
  // The size controls, as the editor shows them.
  font().use(cr, 2);
  const double sx = 700, sy = 296;
  const std::string size_text = with_number(Tr("Level-X: %d"), 15);
  cairo_rectangle(cr, sx, sy, text_width(cr, size_text) + 8, 40);
  set(cr, pal::ink);
  cairo_fill(cr);
  draw_text(cr, size_text, sx + 4, sy + 30, pal::white);
  // 8 past the dark box, which is itself 8 wider than its text. The two buttons are 19 high and 21
  // apart, so together they span 40, the height of the box.
  const double ux = sx + text_width(cr, size_text) + 16;
  for (int i = 0; i < 2; ++i) {
    const double uy = sy + i * 21;
    cairo_rectangle(cr, ux, uy, 25, 19);
    set(cr, rgb(210, 206, 198));
    cairo_fill_preserve(cr);
    set(cr, pal::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The first triangle points up, with its tip at 5 and base at 13; the second points down, with
    // its tip at 14 and base at 6.
    cairo_move_to(cr, ux + 12.5, uy + (i == 0 ? 5 : 14));
    cairo_line_to(cr, ux + 6, uy + (i == 0 ? 13 : 6));
    cairo_line_to(cr, ux + 19, uy + (i == 0 ? 13 : 6));
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  const double notes_end =
      bullets(cr,
              {N_("1, 2, 3 choose the land: meadow, marsh or hills. Q, W, E choose its age: fresh, ripe or "
                  "withered."),
               N_("8 and 9 choose the start of player 1 or player 2; a left click places it."),
               N_("The left mouse button paints, the right mouse button erases."),
               N_("The arrows beside Level-X and Level-Y add or remove columns and rows."),
               N_("Ctrl+N makes a new level, Ctrl+S saves, Ctrl+L loads, Esc goes back to the menu.")},
              kMargin, 388, kPageW - 2 * kMargin);
  // At the cursor, moved by the arrows, without a mouse.
  key_row(cr, kMargin, notes_end - 26,
          {{"key:Space", "pad:A", N_("paint")},
           {"key:Delete", "pad:X", N_("erase")},
           {"key:F", N_("fill at the cursor")}},
          32);
}

}  // namespace

// Each page function passes its own number to frame for the footer, so a case here and that number
// have to change together. Any value outside 0 to 6, negative ones included, draws the editor
// page.
void draw_tutorial_page(cairo_t* cr, int page) {
  switch (page) {
    case 0:
      page_goal(cr);
      break;
    case 1:
      page_land(cr);
      break;
    case 2:
      page_combat(cr);
      break;
    case 3:
      page_attack(cr);
      break;
    case 4:
      page_regroup(cr);
      break;
    case 5:
      page_round(cr);
      break;
    case 6:
      page_keys(cr);
      break;
    default:
      page_editor(cr);
      break;
  }
}

}  // namespace art
