// kessarine-artgen OUTDIR [FONT [LOCALEDIR]]: draws every picture of the game into OUTDIR/Grafik,
// and the pictures with words again in each language of LOCALEDIR's catalogues
// into OUTDIR/Grafik/<language>/ (when built with the game's translations).
// kessarine-artgen --icons OUTDIR: draws the program's icon into the hicolor
// theme's folders under OUTDIR (OUTDIR/NxN/apps/brovak-kessarine.png).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_icon.hpp"
#include "bmp.hpp"
#include "draw.hpp"
#include "icons.hpp"
#include "snakes.hpp"
#include "text.hpp"
#include "tile.hpp"
#include "tutorial.hpp"
#include "ui.hpp"
#include "words.hpp"

namespace {

using art::Canvas;

// One output file: the name becomes NAME.bmp, and draw paints at the origin of a fresh canvas of
// the given size. The keyed flag decides both how that canvas starts and how it is flattened, so
// the two stay in step.
struct Picture {
  std::string name;
  int width, height;
  bool keyed;
  std::function<void(cairo_t*)> draw;
  bool worded = false;  // carries words: drawn again in each language
};

// Builds the list anew on each call and translates the button labels at that moment, so the
// language must be chosen before the call. Nothing is painted here; the entries hold closures that
// draw_all runs later.
std::vector<Picture> catalogue() {
  using namespace art;
  std::vector<Picture> list;
  auto add = [&](std::string name, int w, int h, bool keyed, std::function<void(cairo_t*)> draw) {
    list.push_back({std::move(name), w, h, keyed, std::move(draw)});
  };
  // The closures run after these loops have ended, so they capture the loop variables by value.
  for (int e = 0; e < 3; ++e) {
    add("Element" + std::to_string(e), kElementW, kElementH, true,
        [e](cairo_t* cr) { draw_element(cr, 0, 0, e); });
  }
  for (int t = 0; t < 9; ++t) {
    for (int o = 0; o < 3; ++o) {
      add("Terrain" + std::to_string(t) + "_" + std::to_string(o), kTileSize, kTileSize, true,
          [t, o](cairo_t* cr) { draw_tile(cr, 0, 0, t, o); });
    }
  }
  for (int n = 0; n < 3; ++n) {
    add("Warnung" + std::to_string(n), kWarnSize, kWarnSize, true,
        [n](cairo_t* cr) { draw_warning(cr, 0, 0, n); });
  }
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < 4; ++k) {
      for (int f = 0; f < kSnakeFrames[k]; ++f) {
        add("Snake" + std::to_string(p) + "_" + std::to_string(k) + "_" + std::to_string(f), kSnakeW, kSnakeH,
            true, [p, k, f](cairo_t* cr) { draw_snake(cr, 0, 0, p, k, f); });
      }
    }
  }
  const char* labels[5] = {N_("Start game"), N_("Level editor"), N_("Tutorial"), N_("Credits"), N_("Exit")};
  for (int b = 0; b < 5; ++b) {
    for (int s = 0; s < 2; ++s) {
      const std::string label = Tr(labels[b]);
      add("Button" + std::to_string(b) + "_" + std::to_string(s), kButtonW, kButtonH, true,
          [label, s](cairo_t* cr) { draw_button(cr, 0, 0, label, s == 1); });
      // The add helper leaves worded false, so a picture with text is marked right after it is
      // appended, while it is still the last entry.
      list.back().worded = true;
    }
  }
  for (int n = 0; n < kPageCount; ++n) {
    add("Tutorial" + std::to_string(n), kPageW, kPageH, false,
        [n](cairo_t* cr) { draw_tutorial_page(cr, n); });
    list.back().worded = true;
  }
  add("Hintergrund0", kScreenW, kScreenH, false,
      [](cairo_t* cr) { draw_menu_background(cr, kScreenW, kScreenH); });
  add("Hintergrund1", kScreenW, kScreenH, false,
      [](cairo_t* cr) { draw_map_background(cr, kScreenW, kScreenH); });
  for (int n = 0; n < 2; ++n) {
    add("Move" + std::to_string(n), kMoveSize, kMoveSize, true,
        [n](cairo_t* cr) { draw_move_icon(cr, 0, 0, n); });
  }
  add("Logo", kLogoW, kLogoH, true, [](cairo_t* cr) { draw_logo(cr, 0, 0); });
  add("GUI", kPanelW, kPanelH, true, [](cairo_t* cr) { draw_panel(cr, 0, 0); });
  list.back().worded = true;
  add("Pfeil", kArrowW, kArrowH, true, [](cairo_t* cr) { draw_arrow(cr, 0, 0); });
  for (int s = 0; s < 2; ++s) {
    add("Gear" + std::to_string(s), kGearSize, kGearSize, true,
        [s](cairo_t* cr) { draw_gear(cr, 0, 0, s == 1); });
  }
  return list;
}

// A failure in one size does not stop the others; failures are counted and turned into an exit
// code. An error from creating the folder is kept in ec and skips the write further down.
int draw_icons(const std::filesystem::path& root) {
  int failures = 0;
  for (const int size : {48, 64, 128, 256}) {
    const std::string box = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = root / box / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    art::Canvas canvas(size, size, false);
    art::draw_app_icon(canvas.cr(), size);
    cairo_surface_flush(canvas.surface());
    const std::filesystem::path file = dir / "brovak-kessarine.png";
    if (ec || cairo_surface_write_to_png(canvas.surface(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "kessarine-artgen: cannot write %s\n", file.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

// Every picture into `dir`, or only those with words (a language's own set).
int draw_all(const std::filesystem::path& dir, bool wordedOnly) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The result is a count of failures, not an exit code. A folder that cannot be made counts as
  // one and ends this set, while a single file that fails is counted and the rest are still
  // written.
  if (ec) {
    std::fprintf(stderr, "kessarine-artgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  int failures = 0;
  for (const Picture& pic : catalogue()) {
    if (wordedOnly && !pic.worded) continue;
    Canvas canvas(pic.width, pic.height, !pic.keyed);
    pic.draw(canvas.cr());
    const art::RgbImage image =
        pic.keyed ? art::flatten_keyed(canvas.surface()) : art::flatten_opaque(canvas.surface());
    const std::filesystem::path file = dir / (pic.name + ".bmp");
    if (!art::write_bmp(file.string(), image)) {
      std::fprintf(stderr, "kessarine-artgen: cannot write %s\n", file.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  // This test comes first because the same three arguments would also pass the count check below
  // and would then mean an output folder named --icons and a font.
  if (argc == 3 && std::string(argv[1]) == "--icons") return draw_icons(argv[2]);
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: kessarine-artgen OUTDIR [FONT.ttf [LOCALEDIR]] | --icons OUTDIR\n");
    return 2;
  }
  art::font().load(argc >= 3 ? argv[2] : "");
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Grafik";
  // The default set is drawn before i18n::Use switches the language for the rest of the run.
  int failures = draw_all(dir, false);
#ifdef KESSARINE_ARTGEN_LANGUAGES
  if (argc == 4) {
    for (const std::string& language : i18n::Catalogues(argv[3])) {
      // The switch has to come before draw_all, which builds a new catalogue and so translates the
      // labels again. A language named de, for example, would get the buttons, the tutorial pages
      // and the GUI panel in OUTDIR/Grafik/de.
      i18n::Use(argv[3], language);
      failures += draw_all(dir / language, true);
    }
  }
#endif
  // The count is reduced to 0 or 1 because an exit status commonly keeps only its low 8 bits: 256
  // failures returned as they are would look like success.
  return failures == 0 ? 0 : 1;
}
