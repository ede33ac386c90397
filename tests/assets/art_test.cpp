// The generated pictures: every file the game loads is there, in the format and size the layout needs,
// and keyed on pure green without a fringe of almost-green pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string grafik_dir() {
#ifdef KESSARINE_GAME_DIR
  return std::string(KESSARINE_GAME_DIR) + "/Grafik/";
#else
  const char* dir = std::getenv("KESSARINE_GAME_DIR");
  return std::string(dir != nullptr ? dir : ".") + "/Grafik/";
#endif
}

struct Rgb {
  int r, g, b;
  bool is_key() const { return r == 0 && g == 255 && b == 0; }
  // What a player would take for the key colour, and what would show as a green fringe.
  bool near_key() const { return g > 200 && r < 60 && b < 60 && !is_key(); }
  double luminance() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

struct Picture {
  int width = 0, height = 0, bits = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Loads a BMP as the game does, through SDL, and records the depth it was stored with.
bool load(const std::string& name, Picture& out) {
  const std::string path = grafik_dir() + name + ".bmp";
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(SDL_LoadBMP(path.c_str()), SDL_FreeSurface);
  if (!raw) return false;
  out.bits = raw->format->BitsPerPixel;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgb(
      SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  if (!rgb) return false;
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.clear();
  out.pixels.reserve(static_cast<std::size_t>(rgb->w) * rgb->h);
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
    for (int x = 0; x < rgb->w; ++x) out.pixels.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
  }
  return true;
}

Picture must_load(const std::string& name) {
  Picture p;
  EXPECT_TRUE(load(name, p)) << name << ": " << SDL_GetError();
  return p;
}

double mean_luminance(const Picture& p, int x0, int y0, int x1, int y1, bool skip_key) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (skip_key && p.at(x, y).is_key()) continue;
      sum += p.at(x, y).luminance();
      ++n;
    }
  }
  return n == 0 ? 0 : sum / n;
}

int opaque_count(const Picture& p) {
  int n = 0;
  for (const Rgb& c : p.pixels) n += c.is_key() ? 0 : 1;
  return n;
}

// ---- every file: present, 24-bit, sized for the layout, keyed cleanly ----

// Size 0 means: checked against its group instead (see the group test below).
struct Expected {
  std::string name;
  int width, height;
  bool keyed;
};

std::vector<Expected> catalogue() {
  std::vector<Expected> list;
  auto s = [](int n) { return std::to_string(n); };
  for (int e = 0; e < 3; ++e) list.push_back({"Element" + s(e), 40, 24, true});
  for (int t = 0; t < 9; ++t)
    for (int o = 0; o < 3; ++o) list.push_back({"Terrain" + s(t) + "_" + s(o), 64, 64, true});
  for (int n = 0; n < 3; ++n) list.push_back({"Warnung" + s(n), 32, 32, true});
  const int frames[4] = {3, 2, 2, 2};
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 4; ++k)
      for (int f = 0; f < frames[k]; ++f)
        list.push_back({"Snake" + s(p) + "_" + s(k) + "_" + s(f), 0, 0, true});
  for (int b = 0; b < 5; ++b)
    for (int st = 0; st < 2; ++st) list.push_back({"Button" + s(b) + "_" + s(st), 0, 0, true});
  for (int n = 0; n < 8; ++n) list.push_back({"Tutorial" + s(n), 0, 0, false});
  list.push_back({"Hintergrund0", 1024, 768, false});
  list.push_back({"Hintergrund1", 1024, 768, false});
  list.push_back({"Move0", 44, 44, true});
  list.push_back({"Move1", 44, 44, true});
  list.push_back({"Logo", 0, 0, true});
  list.push_back({"GUI", 240, 180, true});
  list.push_back({"Pfeil", 16, 28, true});
  return list;
}

void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.name;
}

class EveryPicture : public ::testing::TestWithParam<Expected> {};

TEST_P(EveryPicture, IsA24BitBitmapOfItsSizeKeyedOnlyWherePictureIsKeyed) {
  const Expected& e = GetParam();
  Picture p;
  ASSERT_TRUE(load(e.name, p)) << e.name << ": " << SDL_GetError();
  EXPECT_EQ(p.bits, 24);
  if (e.width > 0) {
    EXPECT_EQ(p.width, e.width);
    EXPECT_EQ(p.height, e.height);
  }
  int key = 0, near_key = 0;
  for (const Rgb& c : p.pixels) {
    key += c.is_key() ? 1 : 0;
    near_key += c.near_key() ? 1 : 0;
  }
  if (e.keyed) {
    EXPECT_GT(key, 0) << "a keyed picture leaves something out";
    EXPECT_EQ(near_key, 0) << "almost-green pixels would show as a fringe";
  } else {
    EXPECT_EQ(key, 0) << "an opaque picture must not contain the key colour";
  }
}

INSTANTIATE_TEST_SUITE_P(Grafik, EveryPicture, ::testing::ValuesIn(catalogue()),
                         [](const ::testing::TestParamInfo<Expected>& info) { return info.param.name; });

// Pictures that the game places by one member's size must all share it, and fit the screen's layout.
TEST(ArtGroups, ShareOneSizeAndFitTheLayout) {
  struct Group {
    std::vector<std::string> names;
    int max_width, max_height;
  };
  std::vector<std::string> snakes, buttons, pages;
  for (const Expected& e : catalogue()) {
    if (e.name.rfind("Snake", 0) == 0) snakes.push_back(e.name);
    if (e.name.rfind("Button", 0) == 0) buttons.push_back(e.name);
    if (e.name.rfind("Tutorial", 0) == 0) pages.push_back(e.name);
  }
  const Group groups[] = {
      {snakes, 292, 192},     // beside the 240-wide panel, 100 px away from it, above the map area
      {buttons, 1024, 99},    // stacked 100 px apart, with a gap between them
      {pages, 1024, 768},     // centred on the screen
      {{"Logo"}, 1024, 230},  // from y 20, above the first button at y 250
  };
  for (const Group& g : groups) {
    const Picture first = must_load(g.names.front());
    EXPECT_LE(first.width, g.max_width) << g.names.front();
    EXPECT_LE(first.height, g.max_height) << g.names.front();
    for (const std::string& name : g.names) {
      const Picture p = must_load(name);
      EXPECT_EQ(p.width, first.width) << name;
      EXPECT_EQ(p.height, first.height) << name;
    }
  }
}

// ---- what the game draws on and around the pictures ----

// How far the pixel (x, y) of a tile lies inside the hexagon (32,0) (64,16) (64,48) (32,64) (0,48) (0,16),
// in pixels; negative outside.
double inside_hexagon(int x, int y) {
  const double cx = x + 0.5, cy = y + 0.5;
  const double slanted = (16 - std::abs(cx - 32) / 2 - std::abs(cy - 32) + 16) * 0.894;
  return std::min({cx, 64 - cx, slanted});
}

// Tiles interlock at a 64 x 48 pitch only if each fills exactly its hexagon.
TEST(ArtTiles, FillTheirHexagonWithADarkPlateForTheNumberAndTheOwnersRim) {
  for (int t = 0; t < 9; ++t) {
    for (int o = 0; o < 3; ++o) {
      const std::string name = "Terrain" + std::to_string(t) + "_" + std::to_string(o);
      SCOPED_TRACE(name);
      const Picture p = must_load(name);
      ASSERT_EQ(p.width, 64);
      int wrong = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
          const double inside = inside_hexagon(x, y);
          if (inside > 1.0 && p.at(x, y).is_key()) ++wrong;
          if (inside < -1.0 && !p.at(x, y).is_key()) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0) << "pixels off the hexagon";
      // The white snake number is drawn at (24, 4), or (22, 4) on odd rows: the plate under it must be dark.
      EXPECT_LT(mean_luminance(p, 22, 7, 44, 19, true), 80);
      const Rgb rim = p.at(3, 32);
      const int blue_over_red = rim.b - rim.r;
      const int expected[3][2] = {{-40, 40}, {60, 255}, {-255, -60}};  // grey stone, blue, orange
      EXPECT_GE(blue_over_red, expected[o][0]);
      EXPECT_LE(blue_over_red, expected[o][1]);
    }
  }
}

// An element icon is drawn at (12, 32) of its tile: every pixel of it must lie on the tile, clear of
// the tile's dark outline, or it pokes onto the neighbour.
TEST(ArtTiles, ElementIconsStayInsideTheirHexagon) {
  for (int e = 0; e < 3; ++e) {
    const Picture icon = must_load("Element" + std::to_string(e));
    int outside = 0;
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x)
        if (!icon.at(x, y).is_key() && inside_hexagon(12 + x, 32 + y) < 1.5) ++outside;
    EXPECT_EQ(outside, 0) << "Element" << e;
  }
}

TEST(ArtBackgrounds, MenuIsLightUnderTheBlackCreditsAndTheMapIsDark) {
  const Picture menu = must_load("Hintergrund0");
  ASSERT_EQ(menu.width, 1024);
  double darkest = 255;
  for (int y = 100; y < 708; ++y)
    for (int x = 200; x < 824; ++x) darkest = std::min(darkest, menu.at(x, y).luminance());
  EXPECT_GT(darkest, 160) << "black credit text needs a light ground";
  const Picture map = must_load("Hintergrund1");
  ASSERT_EQ(map.width, 1024);
  EXPECT_LT(mean_luminance(map, 0, 0, 1024, 768, false), 60) << "tiles must stand out from the map's ground";
}

TEST(ArtStates, LitButtonsAreBrighterAndTheWarningGrows) {
  for (int b = 0; b < 5; ++b) {
    const std::string n = "Button" + std::to_string(b);
    const Picture normal = must_load(n + "_0"), lit = must_load(n + "_1");
    ASSERT_EQ(normal.width, lit.width);
    EXPECT_GT(mean_luminance(lit, 0, 0, lit.width, lit.height, true),
              mean_luminance(normal, 0, 0, normal.width, normal.height, true) + 10)
        << n;
  }
  const Picture w0 = must_load("Warnung0"), w1 = must_load("Warnung1"), w2 = must_load("Warnung2");
  EXPECT_LT(opaque_count(w0), opaque_count(w1));
  EXPECT_LT(opaque_count(w1), opaque_count(w2));
}

TEST(ArtSnakes, WearTheirPlayersColours) {
  for (int p = 0; p < 2; ++p) {
    const Picture s = must_load("Snake" + std::to_string(p) + "_0_0");
    long r = 0, b = 0;
    for (const Rgb& c : s.pixels) {
      if (c.is_key()) continue;
      r += c.r;
      b += c.b;
    }
    EXPECT_EQ(b > r, p == 0) << "player 1 is blue, player 2 orange";
  }
  // The portrait of the player to move glows in that player's colour (the rim colour of their tiles).
  const Rgb glow[2] = {{40, 110, 220}, {240, 140, 30}};
  auto lit = [&](int p, const std::string& pose) {
    const Picture s = must_load("Snake" + std::to_string(p) + pose);
    int n = 0;
    for (const Rgb& c : s.pixels) n += c.r == glow[p].r && c.g == glow[p].g && c.b == glow[p].b ? 1 : 0;
    return n;
  };
  for (int p = 0; p < 2; ++p) {
    const int idle = lit(p, "_0_1");
    EXPECT_GT(lit(p, "_1_0"), idle + 1500) << "Snake" << p;
    EXPECT_GT(lit(p, "_1_1"), idle + 1500) << "Snake" << p;
  }
}

}  // namespace
