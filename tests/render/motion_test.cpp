// The animations of an attack and a round end, on the script driver's clock: a
// frame at an exact moment inside one, against the still frame of the same
// moment (the animations ended by hand), shows that it is drawn, where, and
// that it is gone once over.
#include <string>
#include <vector>

#include "render/frame_fixture.h"
#include "render/overlays.h"

namespace {

class MotionTest : public FrameTest {
 protected:
  // Pixels of the rectangle holding exactly `colour` in a frame.
  static int Count(const tk::Canvas& frame, tk::Rect r, tk::Color colour) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += frame.Pixel(x, y) == colour;
    return n;
  }
  // Pixels of the rectangle that differ between two frames.
  static int Differ(const tk::Canvas& a, const tk::Canvas& b, tk::Rect r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
  }
  // The frame `ms` later, and the still frame of that moment (drawn without the animations, which
  // then go on).
  void FramesAt(int ms, tk::Bitmap& moving, tk::Bitmap& still) {
    Script("wait " + std::to_string(ms) + "\n");
    Keep(Frame(), moving);
    const std::vector<motion::Item> running = Form().Motion.Items;
    Form().EndMotion();
    Keep(Frame(), still);
    Form().Motion.Items = running;
  }
  static void Keep(const tk::Canvas& frame, tk::Bitmap& copy) {
    copy.SetSize(W, H);
    copy.GetCanvas().CopyRect(0, 0, frame, kScreen);
  }
  // A tile's box on the screen, its top-left corner at the tile's origin (64 x 64 pictures).
  // A pixel of a picture, read from a plain copy (a keyed picture once drawn keeps run-length pixels).
  static tk::Color PictureAt(const tk::Bitmap& picture, int x, int y) {
    tk::Bitmap plain;
    plain.SetSize(picture.Width(), picture.Height());
    plain.GetCanvas().CopyRect(0, 0, picture.GetCanvas(), tk::Rect{0, 0, picture.Width(), picture.Height()});
    return plain.GetCanvas().Pixel(x, y);
  }
  static tk::Rect Box(int x, int y) { return tk::Rect{x, y, x + 64, y + 64}; }
  static constexpr tk::Point kRim{32, 2};  // a pixel of a tile's rim, inside its picture

  // Player 1's (0,0) attacks (1,0) with nine snakes: the tiles stand side by side at (0,192) and
  // (64,192). The strike, then the result, then nothing left of either.
  void CheckAttack(uint8_t defenders, bool taken) {
    StartGame(4, 2);
    Put(0, 0, TCell{1, 0, 6, 1, 9});
    Put(1, 0, TCell{1, 0, 6, 0, defenders});
    Put(3, 1, TCell{1, 0, 6, 2, 5});
    Script("move 32 224\npress left\nmove 96 224\npress left\nmove 600 700\n");  // no hover text
    ASSERT_EQ(Game().Map[1][0].Owner, taken ? 1 : 0);
    const tk::Color blue = overlay::kPlayerLight[1];

    // Half-way through the strike: a trail in the attacker's colour between the two tiles' middles,
    // and the target still drawn as it was (neutral) though the board already holds the result.
    tk::Bitmap moving, still;
    FramesAt(motion::kStrikeMs / 2, moving, still);
    const tk::Rect path{40, 226, 90, 246};
    EXPECT_GT(Count(moving.GetCanvas(), path, blue), 40);
    EXPECT_EQ(Count(still.GetCanvas(), path, blue), 0);
    const tk::Color neutralRim = PictureAt(*Art().TerrainBmp[0][0], kRim.X, kRim.Y);
    EXPECT_EQ(moving.GetCanvas().Pixel(64 + kRim.X, 192 + kRim.Y), neutralRim);
    if (taken) {
      EXPECT_NE(still.GetCanvas().Pixel(64 + kRim.X, 192 + kRim.Y), neutralRim);
    }

    // 20 ms after the strike: a taken tile pulses in the attacker's colour (more of it than the light
    // rim of a player's own tile has); a held attack rings the attacker's emptied tile in red.
    FramesAt(motion::kStrikeMs - motion::kStrikeMs / 2 + 20, moving, still);
    const tk::Rect ringed = taken ? Box(64, 192) : Box(0, 192);
    const tk::Color ring = taken ? blue : tk::Color{230, 60, 50};
    EXPECT_GT(Count(moving.GetCanvas(), ringed, ring), Count(still.GetCanvas(), ringed, ring) + 60);

    FramesAt(motion::kResultMs, moving, still);
    EXPECT_EQ(Differ(moving.GetCanvas(), still.GetCanvas(), kMapArea), 0);
  }
};

TEST_F(MotionTest, TakenTileIsStruckThenPulsesInTheAttackersColour) {
  CheckAttack(2, true);
}

TEST_F(MotionTest, HeldAttackIsStruckThenRingsTheEmptiedAttacker) {
  CheckAttack(30, false);
}

// Player 2 ends the round: its (2,0) in its last round vanishes, fading down from where it stood.
TEST_F(MotionTest, TileVanishingAtTheRoundEndFadesAway) {
  StartGame(5, 2);
  Put(0, 0, TCell{1, 0, 6, 1, 5});
  Put(2, 0, TCell{1, 0, 1, 2, 5});
  Put(4, 1, TCell{1, 0, 6, 2, 5});
  Form().ResBerechnen();
  Game().CurrentPlayer = 2;
  Script("key 13\n");
  ASSERT_EQ(Game().Map[2][0].Terrain, 0);

  tk::Bitmap moving, still;
  FramesAt(motion::kVanishMs / 2, moving, still);
  // Where the tile stood, only the background is left in the still frame; the moving one still shows
  // the tile, faded (and sinking): neither the background nor the tile's own pixel, at any depth.
  const tk::Rect box = Box(128, 192);
  EXPECT_GT(Differ(moving.GetCanvas(), still.GetCanvas(), box), 1000);
  const tk::Color under = still.GetCanvas().Pixel(128 + 32, 192 + 14);
  const tk::Color faded = moving.GetCanvas().Pixel(128 + 32, 192 + 14);
  for (int down = 0; down <= 12; ++down)
    EXPECT_NE(faded, PictureAt(*Art().TerrainBmp[0][2], 32, 14 - down)) << down;
  EXPECT_NE(faded, under);

  FramesAt(motion::kVanishMs / 2, moving, still);
  EXPECT_EQ(Differ(moving.GetCanvas(), still.GetCanvas(), box), 0);
}

}  // namespace
