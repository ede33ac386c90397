// Finding one's way on a big level: Home goes to the player's tiles group by
// group, and the overview map (V) moves the view where it is clicked.
#include "play_fixture.h"

namespace {

class FindingTest : public PlayTest {
 protected:
  void Key(int code) { Script("key " + std::to_string(code) + "\n"); }
  std::pair<int, int> View() { return {Game().ScrollX, Game().ScrollY}; }
};

TEST_F(FindingTest, HomeCentresEachGroupOfOwnTilesInTurnWithinTheLimits) {
  StartGame(40, 30);
  Put(0, 0, 0, 0, 1);  // the start tile: not a group here
  Put(35, 25, 1, 0, 3);
  Put(36, 25, 1, 0, 3);  // the larger group, near the far corner
  Put(5, 5, 1, 0, 3);
  Put(20, 14, 2, 0, 3);  // the opponent's: never visited
  Key(tk::vk::Home);
  EXPECT_EQ(View(), std::make_pair(24, 19)) << "the far corner, at the scroll limits";
  Key(tk::vk::Home);
  EXPECT_EQ(View(), std::make_pair(0, 0)) << "the next group, clamped at the top left";
  Key(tk::vk::Home);
  EXPECT_EQ(View(), std::make_pair(24, 19)) << "round again";
  Game().ScrollX = 10;
  Key(tk::vk::Right);
  Key(tk::vk::Home);
  EXPECT_EQ(View(), std::make_pair(24, 19)) << "another key starts again at the largest group";
}

TEST_F(FindingTest, TheOverviewMovesTheViewAndVHidesIt) {
  StartGame(40, 30);
  ASSERT_TRUE(Form().OverviewShown()) << "shown by default on a level larger than the view";
  const tk::Rect r = Form().OverviewRect();
  const int cell = Form().OverviewCell();
  const int x = r.Left + 2 + cell * 20 + cell / 2, y = r.Top + 2 + cell * 16 + cell / 2;
  ClickAt(x, y);
  const auto [sx, sy] = View();
  EXPECT_TRUE(sx <= 20 && 20 < sx + 16 && sy <= 16 && 16 <= sy + 10) << sx << ", " << sy;
  EXPECT_FALSE(Game().Selected);

  Key('V');
  EXPECT_FALSE(Form().OverviewShown());
  Game().ScrollX = Game().ScrollY = 0;
  ClickAt(x, y);
  EXPECT_EQ(View(), std::make_pair(0, 0)) << "hidden, it takes no click";

  StartGame(40, 30);
  EXPECT_FALSE(Form().OverviewShown()) << "V's choice holds for the run";
}

}  // namespace
