// A game started through the menu's set-up on a level made in the test, with
// helpers that point at cells and click them like a player would.
#pragma once
#include <unistd.h>

#include <string>

#include "support/game_fixture.h"

class PlayTest : public GameTest {
 protected:
  // Writes a level of `columns` x `rows` tiles of `terrain` and starts a game on it,
  // answering the set-up's file dialog with it. The board is then random: tests
  // that need particular tiles set them with Put.
  void StartGame(int columns, int rows, uint8_t terrain = 1, TCellPos s1 = {0, 0}, TCellPos s2 = {1, 0}) {
    MakeLevel(columns, rows, terrain, s1, s2);
    const std::string path = LevelPath();
    Form().Levelspeichern(path);
    Script("dialog " + path + "\n");
    Form().LevelStart();
    ASSERT_EQ(Game().ScreenMode, 4);
    ASSERT_FALSE(Game().EditMode);
    ClearOutput();
  }

  // A level file of this test's own, so that tests running side by side never share one.
  static std::string LevelPath() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    return ::testing::TempDir() + name + "_" + std::to_string(getpid()) + ".gjl";
  }

  TCell& At(int x, int y) { return Game().Map[x][y]; }
  void Put(int x, int y, uint8_t owner, uint8_t element, uint8_t units) {
    TCell& c = At(x, y);
    c.Owner = owner;
    c.Element = element;
    c.Units = units;
  }

  // A point of cell (x, y) at the current scroll position, in the left half of
  // its tile: on odd rows the right half of the last column belongs to no cell.
  TPixel Centre(int x, int y) {
    const TPixel p = Form().TileOrigin(x, y);
    return {p.X + 24, p.Y + 24};
  }
  void MoveTo(int px, int py) { Script("move " + std::to_string(px) + " " + std::to_string(py) + "\n"); }
  void ClickAt(int px, int py, const std::string& button = "left") {
    MoveTo(px, py);
    Script("press " + button + "\n");
  }
  void Click(int x, int y, const std::string& button = "left") {
    const TPixel p = Centre(x, y);
    ClickAt(p.X, p.Y, button);
  }
  // One scroll step: every 60 ms window holds exactly one tick of the scroll timer.
  void Ticks(int n) { Script("wait " + std::to_string(60 * n) + "\n"); }
};
