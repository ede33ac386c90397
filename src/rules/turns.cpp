#include <algorithm>
#include <string>

#include "shell/form.h"

namespace {

uint8_t Growth(uint8_t t) {
  switch (t % 3) {
    case 1:
      return 2;
    case 2:
      return 3;
    default:
      return 1;
  }
}

bool AgesNow(uint8_t t, uint8_t life) {
  switch (t % 3) {
    case 0:
      return life % 3 == 0;
    case 1:
      return life % 2 == 0;
    default:
      return true;
  }
}

}  // namespace

void TForm1::NextPlayer() {
  // Deliberate (docs/rules.md): snakes still carried go back to their tile
  // first, so none change sides or vanish at the turn change. It is a
  // put-back, not a drop: nothing of the regrouping is used by it.
  if (Game.CarryElement >= 0) {
    if (InsideMap(Game.CarryFromX, Game.CarryFromY)) {
      Game.Map[Game.CarryFromX][Game.CarryFromY].Units = Game.CarryUnits;
    }
    Game.CarryElement = -1;
  }

  Game.MoveAvailable = true;
  Game.SwapAvailable = true;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);

  if (Game.CurrentPlayer > 1) {
    Rundenende();
  } else {
    Game.CurrentPlayer = uint8_t(Game.CurrentPlayer + 1);
  }

  for (int p = 1; p <= 2; ++p) {
    Game.SnakeAnim[p].Frame = 0;
    Game.SnakeAnim[p].Step = +1;
  }
  Game.SnakeAnim[1].Kind = Game.CurrentPlayer == 1 ? 1 : 0;
  Game.SnakeAnim[2].Kind = Game.CurrentPlayer == 2 ? 1 : 0;

  ResBerechnen();

  uint16_t tiles[3] = {0, 0, 0};
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      const TCell& c = Game.Map[x][y];
      if (c.Owner > 0 && c.Owner <= 2 && c.Terrain > 0) ++tiles[c.Owner];
    }
  }
  if (tiles[1] == 0 && tiles[2] == 0) {
    Gewonnen(0);
  } else if (tiles[1] == 0) {
    Gewonnen(2);
  } else if (tiles[2] == 0) {
    Gewonnen(1);
  }
}

void TForm1::Rundenende() {
  Game.Round = uint16_t(Game.Round + 1);
  Game.CurrentPlayer = 1;
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      TCell& c = Game.Map[x][y];
      if (c.Terrain == 0 || c.Owner == 0) continue;
      const uint8_t t = c.Terrain;
      if (c.Life > 0) --c.Life;
      if (c.Life == 1 && Game.WarnPhase == 0) {
        Game.WarnPhase = 3;
        WarnTimer.SetEnabled(true);
      }
      if (c.Life == 0) {
        c.Terrain = 0;
        continue;
      }
      c.Units = uint8_t(std::min(255, c.Units + Growth(t)));
      if (AgesNow(t, c.Life)) c.Terrain = uint8_t(t + 3);
    }
  }
}

void TForm1::ResBerechnen() {
  for (auto& row : Game.Resources)
    for (auto& r : row) r = 0;
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      const TCell& c = Game.Map[x][y];
      if (c.Terrain > 0 && c.Owner > 0 && c.Owner <= 2 && c.Element <= 2) {
        Game.Resources[c.Element][c.Owner] = uint16_t(Game.Resources[c.Element][c.Owner] + c.Units);
      }
    }
  }
}

void TForm1::Gewonnen(uint8_t Winner) {
  Game.Winner = Winner;
  switch (Winner) {
    case 0:
      Game.SnakeAnim[1].Kind = 3;
      Game.SnakeAnim[2].Kind = 3;
      break;
    case 1:
      Game.SnakeAnim[1].Kind = 2;
      Game.SnakeAnim[2].Kind = 3;
      break;
    default:
      Game.SnakeAnim[1].Kind = 3;
      Game.SnakeAnim[2].Kind = 2;
      break;
  }
  const std::string text = Winner == 0 ? texts::kNobodyWins : "Player " + std::to_string(Winner) + " wins!";
  Ask(text.c_str(), texts::kGameOver, tk::Buttons::Ok);
  BackToMenue();
}
