// The map view's kept layer: every frame must be byte for byte the frame drawn
// with the layer drawn afresh, whatever happened since the layer was kept, and
// whether the layer was copied back whole or only where frames drew over it.
// Random play (seeded) through whole games and the editor; after every action
// the frame is drawn each of these ways and compared.
#include <SDL.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "render/frame_fixture.h"

namespace {

class MapLayerTest : public FrameTest {
 protected:
  std::vector<uint8_t> FrameBytes() {
    const SDL_Surface* s = Frame().Surface();
    std::vector<uint8_t> bytes(size_t(s->w) * 4 * size_t(s->h));
    for (int y = 0; y < s->h; ++y)
      std::memcpy(bytes.data() + size_t(y) * s->w * 4,
                  static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch, size_t(s->w) * 4);
    return bytes;
  }

  // The frame as it stands three ways: with the kept layer copied back only where the frames
  // before drew over it, with the kept layer copied in whole, and with the layer drawn afresh.
  void ExpectSameEveryWay(const std::string& step) {
    ++compared_;
    Form().MapLayerKeptOff = false;
    const std::vector<uint8_t> patched = FrameBytes();
    Art().BackBuffer->GetCanvas().DamageAll();
    const std::vector<uint8_t> kept = FrameBytes();
    Form().MapLayerKeptOff = true;
    const std::vector<uint8_t> fresh = FrameBytes();
    Form().MapLayerKeptOff = false;
    (void)Frame();  // the next action's frames begin on the kept layer
    Differ(step, "copied back in parts", patched, "drawn afresh", fresh);
    Differ(step, "copied in whole", kept, "drawn afresh", fresh);
  }

  void Differ(const std::string& step, const char* one, const std::vector<uint8_t>& a, const char* other,
              const std::vector<uint8_t>& b) {
    if (a == b) return;
    size_t i = 0;
    while (a[i] == b[i]) ++i;
    const int w = LastFrame().Surface()->w;
    ADD_FAILURE() << "after \"" << step << "\" (action " << compared_ << "), the layer " << one << " and "
                  << other << " first differ at (" << (i / 4) % w << ", " << (i / 4) / w << ")";
    failed_ = true;
  }

  // Runs one script line and compares the frame after it.
  void Act(const std::string& line) {
    Script(line + "\n");
    if (!HasFatalFailure()) ExpectSameEveryWay(line);
  }

  static std::string AtCell(int x, int y) {
    return "move " + std::to_string(64 * x + 32 * (y & 1) + 32) + " " + std::to_string(216 + 48 * y);
  }

  std::mt19937 rng_{20261217};
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int compared_ = 0;
  bool failed_ = false;
};

TEST_F(MapLayerTest, GamesPlayedAtRandomDrawTheSameFramesAsWithoutTheKeptLayer) {
  const std::string level = std::string(KESSARINE_GAME_DIR) + "/Level/Level10.gjl";
  for (int action = 0; action < 700 && !failed_; ++action) {
    if (Game().ScreenMode != 4) {
      // A game ends with its result box: back on the menu, the next game begins.
      Script("seed " + std::to_string(action) + "\ndialog " + level + "\nbox ok\nmove 512 260\npress left\n");
      ASSERT_EQ(Game().ScreenMode, 4);
      ExpectSameEveryWay("a new game");
      continue;
    }
    const int r = Pick(100);
    if (r < 35) {
      Act(AtCell(Pick(16), Pick(10)) + "\npress left");
    } else if (r < 45) {
      Act(AtCell(Pick(16), Pick(10)) + "\npress right");
    } else if (r < 53) {
      Act("key 13");  // the turn ends
    } else if (r < 65) {
      Act("wait " + std::to_string(40 + Pick(800)));  // animations, blinks and fades run on
    } else if (r < 73) {
      Act("key " + std::to_string(37 + Pick(4)) + " ctrl");  // the view one column or row
    } else if (r < 76) {
      Act("key 36");  // Home: the view to the player's tiles
    } else if (r < 82) {
      Act("key 90 ctrl");  // undo
    } else if (r < 84) {
      Act("key 89 ctrl");  // redo
    } else if (r < 90) {
      Act(Pick(2) ? "key 9" : "key 32");  // the next tile, a press at the cursor
    } else if (r < 94) {
      Act(Pick(2) ? "key 82" : "key 86");  // the report again, the overview
    } else {
      // To an edge of the screen, where the view scrolls while the pointer stays.
      const int x = Pick(3) * 511 + (Pick(2) ? 1 : 0), y = 200 + Pick(2) * 567;
      Act("move " + std::to_string(x) + " " + std::to_string(y) + "\nwait " +
          std::to_string(100 + Pick(400)));
    }
  }
  EXPECT_GE(compared_, 700);
}

TEST_F(MapLayerTest, TheEditorDrawsTheSameFramesAsWithoutTheKeptLayer) {
  Script("move 512 360\npress left\n");  // the menu's editor button
  ASSERT_TRUE(Game().EditMode);
  ExpectSameEveryWay("the editor");
  const char* spins[] = {"move 252 5", "move 252 25", "move 252 55", "move 252 75"};
  for (int action = 0; action < 300 && !failed_; ++action) {
    const int r = Pick(100);
    if (r < 40) {
      Act(AtCell(Pick(16), Pick(10)) + "\npress left");  // paint with the brush
    } else if (r < 55) {
      Act("key " + std::to_string(int("0123456789Q"[Pick(11)])));  // another class or tool
    } else if (r < 65) {
      Act(std::string(spins[Pick(4)]) + "\npress left");  // the level's size
    } else if (r < 75) {
      Act("key " + std::to_string(37 + Pick(4)) + " ctrl");
    } else if (r < 85) {
      Act(Pick(3) ? "key 90 ctrl" : "key 89 ctrl");  // undo, redo
    } else {
      Act("wait " + std::to_string(40 + Pick(500)));
    }
  }
}

}  // namespace
