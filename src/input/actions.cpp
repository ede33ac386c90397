#include "shell/form.h"

void TForm1::GameMouseDown(tk::MouseButton Button) {
  const std::optional<TCellPos> hit = CellAtPointer();
  if (!hit) return;
  const uint16_t x = hit->X, y = hit->Y;
  TCell& cell = Game.Map[x][y];
  if (cell.Terrain == 0) return;
  const bool own = cell.Owner == Game.CurrentPlayer;

  if (Button == tk::MouseButton::Left) {
    if (!Game.MoveAvailable && !Game.SwapAvailable) return;
    if (!Game.Selected) {
      if (!own) return;
      if (Game.CarryElement >= 0) {
        // A new selection puts carried snakes back without using the regrouping.
        if (InsideMap(Game.CarryFromX, Game.CarryFromY)) Game.Map[Game.CarryFromX][Game.CarryFromY].Units = Game.CarryUnits;
        Game.CarryElement = -1;
      }
      Game.SelX = x;
      Game.SelY = y;
      Game.Selected = true;
      Game.ArrowPhase = 0;
      PfeilTimer.SetEnabled(true);
      return;
    }
    if (x == Game.SelX && y == Game.SelY) {
      Game.Selected = false;
      PfeilTimer.SetEnabled(false);
      return;
    }
    if (Game.SwapAvailable && own) {
      TCell& source = Game.Map[Game.SelX][Game.SelY];
      std::swap(cell.Element, source.Element);
      std::swap(cell.Units, source.Units);
      Game.Selected = false;
      PfeilTimer.SetEnabled(false);
      Game.SwapAvailable = false;
    } else if (Game.MoveAvailable && !own && AreNeighbours(TCellPos{x, y}, TCellPos{Game.SelX, Game.SelY})) {
      Game.MoveAvailable = false;
      Game.Selected = false;
      PfeilTimer.SetEnabled(false);
      Kampfberechnen(Game.SelX, Game.SelY, x, y, Game.CurrentPlayer);
    }
    return;
  }

  if (Button == tk::MouseButton::Right) {
    if (!own) return;
    // A drop that would pass 255 snakes is refused: the carry goes on.
    if (Game.SwapAvailable && Game.CarryElement >= 0 && cell.Element == Game.CarryElement &&
        cell.Units + Game.CarryUnits <= 255) {
      cell.Units = uint8_t(cell.Units + Game.CarryUnits);
      Game.CarryElement = -1;
      Game.SwapAvailable = false;
    }
    if (Game.CarryElement >= 0) return;
    if (!Game.SwapAvailable) return;
    Game.Selected = false;
    PfeilTimer.SetEnabled(false);
    Game.CarryElement = int8_t(cell.Element);
    Game.CarryUnits = cell.Units;
    cell.Units = 0;
    Game.CarryFromX = x;
    Game.CarryFromY = y;
  }
}
