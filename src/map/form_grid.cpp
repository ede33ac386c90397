/*
 * Ties the grid functions to the form's scroll position and map limits, an active cursor inside
 * the map taking precedence over the pointer.
 */
#include "shell/form.h"

TPixel TForm1::TileOrigin(int x, int y) const {
  return TileOriginAt(x, y, Game.ScrollX, Game.ScrollY);
}

std::optional<TCellPos> TForm1::CellAtPointer() const {
  if (Cursor.Active && Cursor.Cell && InsideMap(Cursor.Cell->X, Cursor.Cell->Y)) return Cursor.Cell;
  return CellAtPointerAt(Game.MouseX, Game.MapMouseY, Game.ScrollX, Game.ScrollY, Game.MaxX, Game.MaxY);
}

void TForm1::ResizeMap() {
  // MaxX and MaxY are last indices: 9 means 10 columns.
  Game.Map.Resize(size_t(Game.MaxX) + 1, size_t(Game.MaxY) + 1);
}
