// The screens outside the map view: the menu with its one lit button, a
// tutorial page centred (and its picture of the last round's sign), and the credits'
// lines in black centred by their widths.
#include <memory>
#include <string>

#include "render/frame_fixture.h"

namespace {

using ScreensTest = FrameTest;

TEST_F(ScreensTest, MenuLightsOnlyTheButtonUnderThePointer) {
  ASSERT_EQ(Game().ScreenMode, 1);
  // A narrower picture for button 2 still stands in button 0's column.
  auto narrow = std::make_unique<tk::Bitmap>();
  narrow->SetSize(200, 60);
  narrow->GetCanvas().Brush.Colour = tk::Color{150, 20, 20};
  narrow->GetCanvas().FillRect(tk::Rect{0, 0, 200, 60});
  Art().ButtonBmp[2][0] = std::move(narrow);
  const int column = W / 2 - Art().ButtonBmp[0][0]->Width() / 2;
  const tk::Rect gear = options::GearRect(W, 768);
  const tk::Rect globe = online::GlobeRect(W, 768);
  // The menu as it must look: the button lit (or none), the gear and the globe lit or not.
  auto menu = [&](int button, bool gearLit, bool globeLit) {
    Scene want(kScreen);
    want.Copy(*Art().BackgroundBmp[0], 0, 0);
    want.Draw(*Art().LogoBmp, W / 2 - Art().LogoBmp->Width() / 2, 20);
    for (int i = 0; i < 5; ++i) want.Draw(*Art().ButtonBmp[i][i == button ? 1 : 0], column, 250 + 100 * i);
    want.Draw(*Art().GearBmp[gearLit ? 1 : 0], gear.Left, gear.Top);
    want.Draw(Form().GlobePicture(globeLit), globe.Left, globe.Top);
    return want;
  };
  for (int hover : {-1, 0, 3, 4}) {
    SCOPED_TRACE("MenuHover " + std::to_string(hover));
    Game().MenuHover = int8_t(hover);
    EXPECT_TRUE(menu(hover, false, false).Shown(Frame()));
  }
  // The pointer on button 3 lights it in the next frame.
  Script("move 512 580\nwait 40\n");
  EXPECT_TRUE(menu(3, false, false).Shown(LastFrame()));

  // The options gear in the corner lights under the pointer, no button with it.
  Script("move " + std::to_string(gear.Left + 32) + " " + std::to_string(gear.Top + 32) + "\nwait 40\n");
  EXPECT_TRUE(menu(-1, true, false).Shown(LastFrame()));

  // The globe beside it lights under the pointer, and leads to "Play online".
  Script("move " + std::to_string(globe.Left + 32) + " " + std::to_string(globe.Top + 32) + "\nwait 40\n");
  EXPECT_TRUE(menu(-1, false, true).Shown(LastFrame()));
  Script("press left\nwait 40\n");
  EXPECT_EQ(Game().ScreenMode, online::kScreenMode);
}

TEST_F(ScreensTest, TutorialPageIsCentred) {
  Game().ScreenMode = 2;
  // Page 7 larger than the screen, in a check pattern that shows any shift:
  // its corner lies off the screen and its edges are cut.
  auto large = std::make_unique<tk::Bitmap>();
  large->SetSize(1100, 801);
  tk::Canvas& c = large->GetCanvas();
  for (int y = 0; y < 801; y += 7) {
    for (int x = 0; x < 1100; x += 5) {
      c.Brush.Colour = tk::Color{uint8_t(x), uint8_t(y), uint8_t((x + y) / 3)};
      c.FillRect(tk::Rect{x, y, x + 5, y + 7});
    }
  }
  Art().TutorialBmp[7] = std::move(large);
  for (int page : {0, 3, 7}) {
    Game().TutorialPage = uint8_t(page);
    const tk::Bitmap& p = *Art().TutorialBmp[page];
    Scene want(kScreen);
    want.Copy(*Art().BackgroundBmp[0], 0, 0);
    want.Copy(p, W / 2 - p.Width() / 2, H / 2 - p.Height() / 2);
    EXPECT_TRUE(want.Shown(Frame())) << "page " << page;
  }
}

// The tutorial explains the last round's sign with the very sign the map draws, each pixel doubled.
TEST_F(ScreensTest, TutorialShowsTheLastRoundSignAsTheMapDrawsIt) {
  const auto sign = overlay::MakeLastRoundSign();
  const tk::Canvas& s = sign->GetCanvas();
  const tk::Canvas& page = Art().TutorialBmp[5]->GetCanvas();
  auto at = [&](int px, int py) {
    for (int y = 0; y < sign->Height(); ++y) {
      for (int x = 0; x < sign->Width(); ++x) {
        const tk::Color c = s.Pixel(x, y);
        if (c == tk::clKeyGreen) continue;
        for (int d = 0; d < 4; ++d) {
          if (page.Pixel(px + 2 * x + d % 2, py + 2 * y + d / 2) != c) return false;
        }
      }
    }
    return true;
  };
  int found = 0;
  const tk::Bitmap& p = *Art().TutorialBmp[5];
  for (int y = 0; y + 2 * sign->Height() <= p.Height(); ++y) {
    for (int x = 0; x + 2 * sign->Width() <= p.Width(); ++x) found += at(x, y) ? 1 : 0;
  }
  EXPECT_EQ(found, 1);
}

TEST_F(ScreensTest, CreditsRoleLinesAreBlackAndCentred) {
  Game().ScreenMode = 3;
  const tk::Canvas& frame = Frame();
  tk::Canvas& c = Art().BackBuffer->GetCanvas();
  c.Font.Size = 36;
  // The lines naming a role; the next line starts 40 pixels lower, so only the
  // box's first 40 rows are the role line's alone.
  struct Line {
    int Y;
    const char* Text;
  };
  for (Line line : {Line{100, "Teamleader, Programming"}, Line{260, "Graphic director"},
                    Line{380, "Music, Graphic"}, Line{480, "Graphic"}, Line{620, "Level Design, QS"}}) {
    SCOPED_TRACE(line.Text);
    const int x = W / 2 - c.TextWidth(line.Text) / 2;
    Scene want(tk::Rect{0, line.Y, W, line.Y + 40});
    want.Copy(*Art().BackgroundBmp[0], 0, 0);
    want.Text(line.Text, 36, x, line.Y, tk::clBlack, false);
    EXPECT_TRUE(want.Shown(frame));
  }
}

}  // namespace
