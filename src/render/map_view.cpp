#include <string>

#include "shell/form.h"

// The background and the tiles: what a still view shows under everything that moves.
void TForm1::DrawMapTiles() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  CopyBackground(1);
  canvas.Font.Size = 14;
  canvas.Font.Colour = tk::clWhite;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  const bool game = !Game.EditMode;
  if (!game) DrawHoleOutlines();
  for (int i = 0; i < Game.ViewCols; ++i) {
    for (int j = 0; j <= Game.ViewRows - 3; ++j) {
      const int x = Game.ScrollX + i;
      const int y = Game.ScrollY + j;
      if (x > Game.MaxX || y > Game.MaxY) continue;
      const TCell& c = Game.Map[x][y];
      if (c.Terrain == 0 || c.Terrain > 9 || c.Owner > 2) continue;
      const TPixel p = TileOrigin(x, y);
      canvas.Draw(p.X, p.Y, *Assets.TerrainBmp[c.Terrain - 1][c.Owner]);
      if (!game) continue;
      canvas.TextOut(p.X + ((y & 1) ? 22 : 24), p.Y + 4, std::to_string(c.Units));
      canvas.Draw(p.X + 12, p.Y + 32, *Assets.ElementBmp[c.Element % 3]);
      // A tile in its last round keeps a small sign all turn long, right of its icons.
      if (c.Life == 1 && c.Owner != 0) {
        if (!Overlays.LastRoundSign) Overlays.LastRoundSign = overlay::MakeLastRoundSign();
        canvas.Draw(p.X + overlay::kLastRoundSignAt.X, p.Y + overlay::kLastRoundSignAt.Y,
                    *Overlays.LastRoundSign);
      }
      if (Game.WarnPhase > 0 && Game.WarnPhase <= 3 && c.Life == 1 && c.Owner != 0) {
        canvas.Draw(p.X + 16, p.Y + 8, *Assets.WarnBmp[3 - Game.WarnPhase]);
      }
    }
  }
}

void TForm1::DrawMapView() {
  DrawMapLayer();
  if (Game.EditMode) {
    DrawEditorOverlays();
    DrawEditorTexts();
    DrawPalette();
  } else {
    DrawMotion();
    DrawReach();
    DrawStatusItems();
    // Its list stands in the panel's corner, over the portrait.
    DrawTurnReport();
    DrawOverview();
    DrawToast();
    DrawAdvice();
  }
  DrawCursor();
  if (!Game.EditMode) DrawHover();
  DrawPrompts();
}
