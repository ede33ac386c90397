// A tile reads at a glance: the bobbing arrow over a selected tile and the blinking
// expiry sign leave every pixel of its count, and the sign every pixel of its icon,
// exactly as the tile shows them without either.
#include <string>
#include <vector>

#include "render/frame_fixture.h"

namespace {

struct Probe {
  int X, Y;
  tk::Color Colour;
};

class ReadableTileTest : public FrameTest {
 protected:
  // The frame's pixels at every pixel the count's text inks when drawn at (x, y).
  std::vector<Probe> CountPixels(const std::string& text, int x, int y) {
    tk::Bitmap scratch;
    tk::Canvas& c = scratch.GetCanvas();
    c.Font.Name = texts::kFontFace;
    c.Font.Size = 14;
    c.Font.Colour = tk::clWhite;
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    scratch.SetSize(w, h);
    const tk::Color sentinel{1, 2, 3};
    c.Brush.Style = tk::BrushStyle::Solid;
    c.Brush.Colour = sentinel;
    c.FillRect(tk::Rect{0, 0, w, h});
    c.Brush.Style = tk::BrushStyle::Clear;
    c.TextOut(0, 0, text);
    std::vector<Probe> probes;
    for (int sy = 0; sy < h; ++sy)
      for (int sx = 0; sx < w; ++sx)
        if (c.Pixel(sx, sy) != sentinel)
          probes.push_back({x + sx, y + sy, LastFrame().Pixel(x + sx, y + sy)});
    return probes;
  }
  // The frame's pixels under the non-key pixels of a picture drawn at (x, y).
  std::vector<Probe> PicturePixels(const tk::Bitmap& picture, int x, int y) {
    tk::Bitmap plain;
    plain.SetSize(picture.Width(), picture.Height());
    plain.GetCanvas().CopyRect(0, 0, picture.GetCanvas(), tk::Rect{0, 0, picture.Width(), picture.Height()});
    std::vector<Probe> probes;
    for (int py = 0; py < picture.Height(); ++py)
      for (int px = 0; px < picture.Width(); ++px)
        if (plain.GetCanvas().Pixel(px, py) != tk::clKeyGreen)
          probes.push_back({x + px, y + py, LastFrame().Pixel(x + px, y + py)});
    return probes;
  }
  static int Changed(const std::vector<Probe>& before, const tk::Canvas& frame) {
    int changed = 0;
    for (const Probe& p : before) changed += frame.Pixel(p.X, p.Y) == p.Colour ? 0 : 1;
    return changed;
  }
};

TEST_F(ReadableTileTest, ArrowAndWarningLeaveTheCountAndTheIconAsTheyAre) {
  StartGame(6, 4);
  Game().CurrentPlayer = 1;
  struct Case {
    int X, Y, Units;
  };
  // Even and odd rows, counts of one, two and three digits; every digit once.
  for (Case c :
       {Case{1, 2, 7}, Case{1, 1, 10}, Case{3, 2, 88}, Case{2, 1, 255}, Case{4, 0, 369}, Case{3, 3, 4}}) {
    SCOPED_TRACE("tile (" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ") holding " +
                 std::to_string(c.Units));
    for (int x = 0; x < 6; ++x)
      for (int y = 0; y < 4; ++y) Put(x, y, TCell{});
    Put(c.X, c.Y, TCell{4, 2, 1, 1, uint8_t(c.Units)});  // player 1's, in its last round
    Game().Selected = false;
    Game().WarnPhase = 0;
    const int px = 64 * c.X + (c.Y % 2 ? 32 : 0), py = 192 + 48 * c.Y;
    Frame();
    const std::vector<Probe> count = CountPixels(std::to_string(c.Units), px + (c.Y % 2 ? 22 : 24), py + 4);
    const std::vector<Probe> icon = PicturePixels(*Art().ElementBmp[2], px + 12, py + 32);
    ASSERT_GT(count.size(), 10u);
    Game().Selected = true;
    Game().SelX = uint16_t(c.X);
    Game().SelY = uint16_t(c.Y);
    for (int phase : {0, 4, 8}) {
      for (int warn : {0, 1, 2, 3}) {
        SCOPED_TRACE("arrow phase " + std::to_string(phase) + ", warning phase " + std::to_string(warn));
        Game().ArrowPhase = uint8_t(phase);
        Game().WarnPhase = uint8_t(warn);
        const tk::Canvas& frame = Frame();
        EXPECT_EQ(Changed(count, frame), 0);
        Game().Selected = false;
        EXPECT_EQ(Changed(icon, Frame()), 0) << "the warning sign covers the icon";
        Game().Selected = true;
      }
    }
  }
}

}  // namespace
