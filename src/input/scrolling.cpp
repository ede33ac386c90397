#include "shell/form.h"

void TForm1::MapMouseMove(int X, int Y) {
  Game.MouseX = uint16_t(X);
  Game.MouseY = uint16_t(Y);
  Game.MapMouseY = Y > 192 ? uint16_t(Y - 192) : 0;
}

void TForm1::RechtsTimerTimer() {
  const int W = ScreenWidth();
  const int H = ScreenHeight();
  if (Game.MouseX > W - 64 && Game.ScrollX + Game.ViewCols - 1 < Game.MaxX) ++Game.ScrollX;
  if (Game.MouseX < 64 && Game.ScrollX > 0) --Game.ScrollX;
  // The view shows ViewRows - 2 rows: scroll until the last row is in view.
  if (Game.MapMouseY > H - 240 && Game.ScrollY + Game.ViewRows - 3 < Game.MaxY) ++Game.ScrollY;
  if (Game.MapMouseY < 48 && Game.ScrollY > 0) --Game.ScrollY;
}
