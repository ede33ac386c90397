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

void TForm1::UpDown1ChangingEx(bool&, int16_t NewValue, tk::UpDownDirection Direction) {
  // A step of the user's is a change that can be taken back; the program's own
  // settings of the control follow a level that is already that size.
  const bool user = Direction != tk::UpDownDirection::None;
  if (user) History.Begin(Game);
  Game.MaxX = uint16_t(NewValue);
  ResizeMap();
  DropStartsOutside(*this);
  if (user) History.Commit(Game);
}

void TForm1::UpDown2ChangingEx(bool&, int16_t NewValue, tk::UpDownDirection Direction) {
  const bool user = Direction != tk::UpDownDirection::None;
  if (user) History.Begin(Game);
  Game.MaxY = uint16_t(NewValue);
  ResizeMap();
  DropStartsOutside(*this);
  if (user) History.Commit(Game);
}

void TForm1::EditorMouseDown(tk::MouseButton Button) {
  EndStroke();
  const bool erase = Button == tk::MouseButton::Right;
  if (const int item = PaletteItemAt(Game.MouseX, Game.MouseY); item >= 0 && !erase) {
    // The palette chooses the brush as its keys do.
    if (item < 9) {
      Game.EditorTool = uint8_t(item % 3 + 1);
      Game.TerrainClass = uint8_t(item / 3);
    } else {
      Game.EditorTool = uint8_t(item - 5);
    }
    return;
  }
  const uint8_t tool = Game.EditorTool;
  Game.LevelChanged = true;

  if (erase || (tool >= 1 && tool <= 3)) {
    // Holding the button paints (or erases) every cell the pointer passes: one step.
    History.Begin(Game);
    stroke_ =
        TStroke{true, erase ? uint8_t(0) : uint8_t(tool + 3 * Game.TerrainClass), Game.MouseX, Game.MouseY};
    if (const std::optional<TCellPos> hit = CellAtPointer()) BrushCell(hit->X, hit->Y, stroke_.Terrain);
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
  PlaceStartAt(tool == 4, x, y);
}

void TForm1::PlaceStartAt(bool player1, int x, int y) {
  const std::optional<level::GridCell> image = level::MirrorOf(Symmetry(), {x, y}, Game.MaxX, Game.MaxY);
  const bool mirrored = image && !(image->x == x && image->y == y);
  const bool otherSet = player1 ? Game.Start2Set : Game.Start1Set;
  const uint16_t otherX = player1 ? Game.Start2X : Game.Start1X;
  const uint16_t otherY = player1 ? Game.Start2Y : Game.Start1Y;
  // In a symmetry mode the other start moves to the image cell, so the cell it leaves is free.
  if (!mirrored && otherSet && x == otherX && y == otherY) {
    Ask(texts::kSamePosition, texts::kError, tk::Buttons::Ok);
    return;
  }
  History.Begin(Game);
  // The other start moves to the image first, so that its old mark cannot clear the new one.
  if (mirrored) PlaceStart(!player1, image->x, image->y);
  PlaceStart(player1, x, y);
  if (History.Commit(Game)) CheckMarks.clear();
}

void TForm1::PlaceStart(bool player1, int x, int y) {
  uint16_t& ownX = player1 ? Game.Start1X : Game.Start2X;
  uint16_t& ownY = player1 ? Game.Start1Y : Game.Start2Y;
  bool& ownSet = player1 ? Game.Start1Set : Game.Start2Set;
  if (ownSet && InsideMap(ownX, ownY)) {
    // The old mark goes, unless the other start stands there too.
    const bool otherThere = player1 ? (Game.Start2Set && Game.Start2X == ownX && Game.Start2Y == ownY)
                                    : (Game.Start1Set && Game.Start1X == ownX && Game.Start1Y == ownY);
    if (!otherThere) Game.Map[ownX][ownY].Owner = 0;
  }
  ownX = uint16_t(x);
  ownY = uint16_t(y);
  ownSet = true;
  Game.Map[x][y].Owner = player1 ? 1 : 2;
}
