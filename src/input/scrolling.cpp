#include <algorithm>
#include <cmath>

#include "shell/form.h"

namespace {

// The limits of the view, the same for edge scrolling and the arrow keys.
bool CanScrollRight(const TGameState& g) {
  return g.ScrollX + g.ViewCols - 1 < g.MaxX;
}
// The view shows ViewRows - 2 rows, the last of them cut by the screen's
// bottom edge (its lowest 16 pixels and the bottom of its icons). Mended: the
// view scrolls until the level's last row is the last whole one, one row
// further than it did, so every tile can be seen whole.
bool CanScrollDown(const TGameState& g) {
  return g.ScrollY + g.ViewRows - 4 < g.MaxY;
}

}  // namespace

TPixel TForm1::ScrollLimit() const {
  return TPixel{std::max(0, Game.MaxX - Game.ViewCols + 1), std::max(0, Game.MaxY - Game.ViewRows + 4)};
}

void TForm1::ScrollToCell(double x, double y) {
  const TPixel limit = ScrollLimit();
  const int wholeRows = Game.ViewRows - 3;
  Game.ScrollX = uint16_t(std::clamp(int(std::lround(x - (Game.ViewCols - 1) / 2.0)), 0, limit.X));
  Game.ScrollY = uint16_t(std::clamp(int(std::lround(y - (wholeRows - 1) / 2.0)), 0, limit.Y));
}

void TForm1::MapMouseMove(int X, int Y) {
  Game.MouseX = uint16_t(X);
  Game.MouseY = uint16_t(Y);
  Game.MapMouseY = Y > 192 ? uint16_t(Y - 192) : 0;
}

void TForm1::RechtsTimerTimer() {
  // While the keys or a pad point, the view follows the cursor, not a pointer resting at an edge.
  if (Cursor.Active) return;
  const int W = ScreenWidth();
  const int H = ScreenHeight();
  // The pointer resting on the overview map moves nothing by itself.
  const bool onOverview = OverviewShown() && OverviewRect().Contains(Game.MouseX, Game.MouseY);
  if (Game.MouseX > W - 64 && CanScrollRight(Game) && !onOverview) ++Game.ScrollX;
  if (Game.MouseX < 64 && Game.ScrollX > 0) --Game.ScrollX;
  if (Game.MapMouseY > H - 240 && CanScrollDown(Game)) ++Game.ScrollY;
  // In the editor the pointer may rest on the size arrows or the palette
  // without the view running away upwards.
  const bool onEditorControl = Game.EditMode && Game.ScreenMode == 4 &&
                               ((UpDown1.Visible && UpDown1.Bounds().Contains(Game.MouseX, Game.MouseY)) ||
                                (UpDown2.Visible && UpDown2.Bounds().Contains(Game.MouseX, Game.MouseY)) ||
                                PaletteItemAt(Game.MouseX, Game.MouseY) >= 0);
  if (Game.MapMouseY < 48 && Game.ScrollY > 0 && !onEditorControl && !onOverview) --Game.ScrollY;
  // A stroke held while the view moves paints on under the pointer.
  if (stroke_.Active) StrokeTo(Game.MouseX, Game.MouseY);
}

bool TForm1::ArrowScroll(uint16_t Key) {
  if (Game.ScreenMode != 4) return false;
  switch (Key) {
    case tk::vk::Left:
      if (Game.ScrollX > 0) --Game.ScrollX;
      return true;
    case tk::vk::Right:
      if (CanScrollRight(Game)) ++Game.ScrollX;
      return true;
    case tk::vk::Up:
      if (Game.ScrollY > 0) --Game.ScrollY;
      return true;
    case tk::vk::Down:
      if (CanScrollDown(Game)) ++Game.ScrollY;
      return true;
    default:
      return false;
  }
}

void TForm1::FollowCursor() {
  if (!Cursor.Cell) return;
  const int x = Cursor.Cell->X, y = Cursor.Cell->Y;
  while (x < Game.ScrollX && Game.ScrollX > 0) --Game.ScrollX;
  while (x > Game.ScrollX + Game.ViewCols - 1 && CanScrollRight(Game)) ++Game.ScrollX;
  while (y < Game.ScrollY && Game.ScrollY > 0) --Game.ScrollY;
  // The cursor's row whole: the lowest row drawn whole is ViewRows - 4 below the top.
  while (y > Game.ScrollY + Game.ViewRows - 4 && CanScrollDown(Game)) ++Game.ScrollY;
}
