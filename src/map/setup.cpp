#include <string>

#include "shell/form.h"

namespace {

// Life at set-up by terrain, in 8-bit arithmetic.
uint8_t SetupLife(uint8_t t) {
  switch (t % 3) {
    case 0:
      return uint8_t(9 - t);
    case 1:
      return uint8_t(6 - 2 * (t / 3));
    default:
      return uint8_t(3 - t / 3);
  }
}

}  // namespace

void TForm1::LevelStart() {
  PrepareLevelDialogs();
  if (OpenLevel.Execute()) {
    Levelladen(OpenLevel.FileName);
  } else {
    const uint32_t n = Random.R(11);
    Levelladen(Game.AppDir + "Level/Level" + std::to_string(n) + ".gjl");
  }
  // Mended: a start outside the map is only possible when the load failed over an edited map (its
  // box has been shown); no game can be played there, so the menu stays.
  if (!InsideMap(Game.Start1X, Game.Start1Y) || !InsideMap(Game.Start2X, Game.Start2Y)) return;

  Game.Round = 1;
  Game.CurrentPlayer = 1;
  Game.WarnPhase = 0;
  for (int p = 1; p <= 2; ++p) Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
  Game.SnakeAnim[1].Kind = 1;
  Game.MoveAvailable = true;
  Game.SwapAvailable = true;
  Game.CarryElement = -1;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  // Mended: a blink still running from the last game would draw warnings or cut the next blink short.
  WarnTimer.SetEnabled(false);
  WarnTimer2.SetEnabled(false);

  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      TCell& c = Game.Map[x][y];
      if (c.Terrain == 0) continue;
      c.Owner = 0;
      c.Element = uint8_t(Random.R(3));
      c.Life = SetupLife(c.Terrain);
      const uint32_t k = Random.R(20);
      if (k == 0) {
        c.Units = uint8_t(20 + Random.R(10));
      } else if (k <= 3) {
        c.Units = uint8_t(10 + Random.R(10));
      } else {
        c.Units = uint8_t(1 + Random.R(9));
      }
    }
  }

  auto place = [&](uint16_t x, uint16_t y, uint8_t owner) {
    Game.Map[x][y].Owner = owner;
    Game.Map[x][y].Units = 10;
  };
  place(Game.Start1X, Game.Start1Y, 1);
  place(Game.Start2X, Game.Start2Y, 2);

  for (auto& row : Game.Resources)
    for (auto& r : row) r = 0;
  // Each total is read back from its start cell, as placed above.
  auto total = [&](uint16_t x, uint16_t y) {
    const TCell& c = Game.Map[x][y];
    Game.Resources[c.Element][c.Owner] = 10;
  };
  total(Game.Start1X, Game.Start1Y);
  total(Game.Start2X, Game.Start2Y);

  SchlangenTimer1.SetEnabled(true);
  Game.ScreenMode = 4;
}
