/*
 * Starts an empty level of ViewCols by ViewRows cells: scroll, terrain class and starts are
 * cleared, then the map is resized and each cell made an unowned hole.
 */
#include "shell/form.h"

void TForm1::NewLevel() {
  Game.ScrollX = 0;
  Game.ScrollY = 0;
  Game.TerrainClass = 0;
  Game.Start1Set = false;
  Game.Start2Set = false;
  Game.Start1X = Game.Start1Y = Game.Start2X = Game.Start2Y = 0;
  Game.LevelChanged = false;
  Game.MaxX = uint16_t(Game.ViewCols - 1);
  Game.MaxY = uint16_t(Game.ViewRows - 1);
  UpDown1.SetPosition(Game.MaxX);
  UpDown2.SetPosition(Game.MaxY);
  ResizeMap();
  for (int x = 0; x <= Game.MaxX; ++x) {
    for (int y = 0; y <= Game.MaxY; ++y) {
      Game.Map[x][y].Terrain = 0;
      Game.Map[x][y].Owner = 0;
    }
  }
}
