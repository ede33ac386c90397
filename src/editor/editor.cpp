#include "shell/form.h"

namespace {

// After the grid shrank past a placed start, that start is no longer placed:
// the map never holds a start outside it, and saving asks for it again.
void DropStartsOutside(TForm1& form) {
  TGameState& g = form.Game;
  if (g.Start1Set && !form.InsideMap(g.Start1X, g.Start1Y)) g.Start1Set = false;
  if (g.Start2Set && !form.InsideMap(g.Start2X, g.Start2Y)) g.Start2Set = false;
}

}  // namespace

void TForm1::UpDown1ChangingEx(bool&, int16_t NewValue, tk::UpDownDirection) {
  Game.MaxX = uint16_t(NewValue);
  ResizeMap();
  DropStartsOutside(*this);
}

void TForm1::UpDown2ChangingEx(bool&, int16_t NewValue, tk::UpDownDirection) {
  Game.MaxY = uint16_t(NewValue);
  ResizeMap();
  DropStartsOutside(*this);
}

void TForm1::EditorMouseDown(tk::MouseButton Button) {
  const bool erase = Button == tk::MouseButton::Right;
  const uint8_t tool = Game.EditorTool;
  Game.LevelChanged = true;

  if (erase || (tool >= 1 && tool <= 3)) {
    const std::optional<TCellPos> hit = CellAtPointer();
    if (!hit) return;
    Game.Map[hit->X][hit->Y].Terrain = erase ? 0 : uint8_t(tool + 3 * Game.TerrainClass);
    return;
  }
  if (tool != 4 && tool != 5) return;

  // Starts use the mapping without its tests: the strip left of a shifted row
  // and the right half of its last tile both count as that row's tiles.
  const int y = Game.ScrollY + Game.MapMouseY / 48;
  int x;
  if (y & 1) {
    x = Game.MouseX >= 32 ? Game.ScrollX + (Game.MouseX - 32) / 64 : Game.ScrollX;
  } else {
    x = Game.ScrollX + Game.MouseX / 64;
  }
  if (x > Game.MaxX || y > Game.MaxY) return;

  const bool player1 = tool == 4;
  uint16_t& ownX = player1 ? Game.Start1X : Game.Start2X;
  uint16_t& ownY = player1 ? Game.Start1Y : Game.Start2Y;
  bool& ownSet = player1 ? Game.Start1Set : Game.Start2Set;
  const bool otherSet = player1 ? Game.Start2Set : Game.Start1Set;
  const uint16_t otherX = player1 ? Game.Start2X : Game.Start1X;
  const uint16_t otherY = player1 ? Game.Start2Y : Game.Start1Y;

  if (otherSet && x == otherX && y == otherY) {
    Ask(texts::kSamePosition, texts::kError, tk::Buttons::Ok);
    return;
  }
  if (ownSet && InsideMap(ownX, ownY)) Game.Map[ownX][ownY].Owner = 0;
  ownX = uint16_t(x);
  ownY = uint16_t(y);
  ownSet = true;
  Game.Map[x][y].Owner = player1 ? 1 : 2;
}
