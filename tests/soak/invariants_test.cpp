// The invariant checker shared by the soak and the input fuzzer must not cry
// wolf: one event may hold more than one step of play (a seat that plays
// itself goes on within the same wait as the turn change that gave it the move).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_invariants.h"
#include "support/game_fixture.h"

namespace {

class InvariantsTest : public GameTest {
 protected:
  // A 6 x 4 level of fresh tiles, player 1 on (0, 0), player 2 on (5, 3).
  void StartGame() {
    MakeLevel(6, 4, 1, {0, 0}, {5, 3});
    path_ = ::testing::TempDir() + "invariants_" + std::to_string(getpid()) + ".gjl";
    ASSERT_TRUE(Form().Levelspeichern(path_));
    Script("dialog " + path_ + "\n");
    Form().LevelStart();
    ASSERT_EQ(Game().ScreenMode, 4);
  }
  void TearDown() override {
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  // Left of the tile's middle: on an odd row the last column's right half is no cell.
  std::string Point(TCellPos c) {
    const TPixel p = Form().TileOrigin(c.X, c.Y);
    return "move " + std::to_string(p.X + 20) + " " + std::to_string(p.Y + 32) + "\n";
  }
  std::string path_;
};

TEST_F(InvariantsTest, SnakesPickedUpInTheEventOfATurnChangeStillCount) {
  StartGame();
  const invariants::Snapshot before = invariants::Take(Form());
  // The turn passes and player 2 picks its home's snakes up: one event, as a seat's wait would be.
  Script("key 13\n" + Point({5, 3}) + "press right\n");
  ASSERT_EQ(Game().CurrentPlayer, 2);
  ASSERT_EQ(Game().CarryUnits, 10);
  EXPECT_EQ(invariants::Check(before, invariants::Take(Form())), "");

  // A total that really is off is still caught.
  Game().Resources[Game().CarryElement][2] = 9;
  EXPECT_NE(invariants::Check(before, invariants::Take(Form())), "");
}

}  // namespace
