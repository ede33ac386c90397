// Frames checked pixel by pixel. A test states what a rectangle of the frame
// must show, layer by layer, from the loaded pictures' own pixels (`Scene`), and
// compares that with the back buffer after a frame tick.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

// The expected content of one rectangle of the frame.
class Scene {
 public:
  explicit Scene(tk::Rect area) : area_(area), pixels_(size_t(area.Width()) * area.Height()) {}

  // Every pixel of the picture, keyed or not (the block-copied backgrounds).
  void Copy(const tk::Bitmap& picture, int x, int y) { Layer(picture, x, y, false); }
  // The picture as drawn: a keyed picture leaves out its pure green.
  void Draw(const tk::Bitmap& picture, int x, int y) { Layer(picture, x, y, picture.Transparent()); }

  // A text with its top-left corner at (x, y), rendered once on its own and laid
  // over the scene: only the glyphs with a clear brush, glyphs on a black box otherwise.
  // Checks on the way that the ink lies inside the box of the text's width.
  void Text(const std::string& text, int points, int x, int y, tk::Color colour, bool opaque) {
    tk::Bitmap scratch;
    const tk::Color sentinel{1, 2, 3};
    tk::Canvas& c = scratch.GetCanvas();
    c.Font.Name = texts::kFontFace;
    c.Font.Size = points;
    c.Font.Colour = colour;
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    ASSERT_GT(w, 0) << "no width for \"" << text << "\"";
    scratch.SetSize(w + 8, h + 8);
    c.Brush.Style = tk::BrushStyle::Solid;
    c.Brush.Colour = sentinel;
    c.FillRect(tk::Rect{0, 0, w + 8, h + 8});
    c.Brush.Colour = tk::clBlack;
    c.Brush.Style = opaque ? tk::BrushStyle::Solid : tk::BrushStyle::Clear;
    c.TextOut(0, 0, text);
    int ink = 0;
    for (int sy = 0; sy < h + 8; ++sy) {
      for (int sx = 0; sx < w + 8; ++sx) {
        const tk::Color p = c.Pixel(sx, sy);
        if (p == sentinel) continue;
        ASSERT_TRUE(sx < w && sy < h) << "\"" << text << "\" inks (" << sx << ", " << sy << ") outside its "
                                      << w << " x " << h << " box";
        if (p == colour) ++ink;
        Set(x + sx, y + sy, p);
      }
    }
    ASSERT_GT(ink, 0) << "\"" << text << "\" has no ink";
  }

  // The expected pixel at (x, y), inside the area.
  tk::Color At(int x, int y) const { return pixels_[Index(x, y)]; }

  // Every differing pixel counted, the first few named.
  ::testing::AssertionResult Shown(const tk::Canvas& frame) const {
    int misses = 0;
    std::ostringstream first;
    for (int y = area_.Top; y < area_.Bottom; ++y) {
      for (int x = area_.Left; x < area_.Right; ++x) {
        const tk::Color want = pixels_[Index(x, y)];
        const tk::Color got = frame.Pixel(x, y);
        if (want == got) continue;
        if (++misses <= 5)
          first << "\n  at (" << x << ", " << y << ") want " << Rgb(want) << " got " << Rgb(got);
      }
    }
    if (misses == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << misses << " pixel(s) differ" << first.str();
  }

 private:
  static std::string Rgb(tk::Color c) {
    return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
  }
  void Layer(const tk::Bitmap& picture, int x, int y, bool keyed) {
    // Read from a plain copy: a keyed picture that has been drawn keeps its
    // pixels only in run-length form.
    tk::Bitmap plain;
    plain.SetSize(picture.Width(), picture.Height());
    plain.GetCanvas().CopyRect(0, 0, picture.GetCanvas(), tk::Rect{0, 0, picture.Width(), picture.Height()});
    const tk::Canvas& c = plain.GetCanvas();
    for (int py = 0; py < picture.Height(); ++py) {
      for (int px = 0; px < picture.Width(); ++px) {
        const tk::Color p = c.Pixel(px, py);
        if (!(keyed && p == tk::clKeyGreen)) Set(x + px, y + py, p);
      }
    }
  }
  void Set(int x, int y, tk::Color c) {
    if (area_.Contains(x, y)) pixels_[Index(x, y)] = c;
  }
  size_t Index(int x, int y) const { return size_t(y - area_.Top) * area_.Width() + (x - area_.Left); }

  tk::Rect area_;
  std::vector<tk::Color> pixels_;
};

class FrameTest : public GameTest {
 protected:
  static constexpr int W = 1024, H = 768;
  static constexpr tk::Rect kScreen{0, 0, W, H};
  static constexpr tk::Rect kMapArea{0, 192, W, H};  // below the status panel
  static constexpr tk::Rect kTopArea{0, 0, W, 192};

  TAssets& Art() { return Form().Assets; }

  // Composes one frame and returns the back buffer.
  const tk::Canvas& Frame() {
    Form().FrameTimerTimer();
    return Art().BackBuffer->GetCanvas();
  }
  // The back buffer as the last frame tick left it.
  const tk::Canvas& LastFrame() { return Art().BackBuffer->GetCanvas(); }

  // A game through the real set-up on a `columns` x `rows` level, then emptied:
  // every cell a hole, nothing selected, carried or blinking, the view at the
  // top-left corner. Tests lay out the tiles they look at with Put.
  void StartGame(int columns, int rows) {
    MakeLevel(columns, rows, 1);
    const std::string path = ::testing::TempDir() + "render_" + std::to_string(getpid()) + ".gjl";
    Form().Levelspeichern(path);
    Script("dialog " + path + "\n");
    Form().LevelStart();
    std::filesystem::remove(path);
    ASSERT_EQ(Game().ScreenMode, 4);
    ASSERT_FALSE(Game().EditMode);
    for (int x = 0; x < columns; ++x)
      for (int y = 0; y < rows; ++y) Game().Map[x][y] = TCell{};
    Game().Selected = false;
    Game().CarryElement = -1;
    Game().WarnPhase = 0;
    Game().ScrollX = Game().ScrollY = 0;
  }

  void Put(int x, int y, TCell c) { Game().Map[x][y] = c; }

  // Background 1 over the scene, as every map view frame begins.
  Scene MapScene(tk::Rect area) {
    Scene s(area);
    s.Copy(*Art().BackgroundBmp[1], 0, 0);
    return s;
  }

  // Cell (x, y) as the map view draws it with its tile's top-left corner at (px, py):
  // the tile, and in a game its number, element icon and, when due, the expiry sign.
  void AddCell(Scene& s, int x, int y, int px, int py) {
    const TCell& c = Game().Map[x][y];
    ASSERT_GT(c.Terrain, 0);
    s.Draw(*Art().TerrainBmp[c.Terrain - 1][c.Owner], px, py);
    if (Game().EditMode) return;
    s.Text(std::to_string(c.Units), 14, px + (y % 2 ? 22 : 24), py + 4, tk::clWhite, false);
    s.Draw(*Art().ElementBmp[c.Element], px + 12, py + 32);
    if (c.Life == 1 && c.Owner != 0)
      s.Draw(*overlay::MakeLastRoundSign(), px + overlay::kLastRoundSignAt.X,
             py + overlay::kLastRoundSignAt.Y);
    if (Game().WarnPhase > 0 && c.Life == 1 && c.Owner != 0)
      s.Draw(*Art().WarnBmp[3 - Game().WarnPhase], px + 16, py + 8);
  }
};
