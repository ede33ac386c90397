/*
 * Draws the status panel with its figures, the snake animations, the selection arrow and the
 * carried icon, and separately the editor's text read-outs. Both methods paint straight into the
 * back buffer from the state in `Game`, so whatever is drawn later lies on top. Canvas font and
 * brush are shared state: each block sets what it needs before its text, and the centring helpers
 * rely on the colour and brush their caller chose.
 */
#include <string>

#include "render/overlays.h"
#include "shell/form.h"

namespace {

// Text centred on x, in the canvas colour with a transparent background.
void CentredText(tk::Canvas& canvas, int x, int y, const std::string& text, int points) {
  // The size must be set before `TextWidth` measures, or the centring would use the previous font
  // size.
  canvas.Font.Size = points;
  canvas.TextOut(x - canvas.TextWidth(text) / 2, y, text);
}

void CentredNumber(tk::Canvas& canvas, int x, int y, int value, int points) {
  CentredText(canvas, x, y, std::to_string(value), points);
}

}  // namespace

void TForm1::DrawStatusItems() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth();
  const int gw = Assets.GuiBmp->Width();
  // Left edge of the panel picture, centred on the screen: width 1024 and a picture of 224 give
  // 400. The fixed offsets from `G` below are places within that picture.
  const int G = W / 2 - gw / 2;

  canvas.Draw(G, 0, *Assets.GuiBmp);
  if (Game.MoveAvailable) canvas.Draw(G + 16, 30, *Assets.MoveBmp[0]);
  if (Game.SwapAvailable) canvas.Draw(G + 180, 30, *Assets.MoveBmp[1]);

  const TSnakeAnim& a1 = Game.SnakeAnim[1];
  const TSnakeAnim& a2 = Game.SnakeAnim[2];
  // `Kind` of 4 or more draws nothing and keeps the index within the table. The frame test is
  // inclusive, so `SnakeFrames` holds the last frame's index, not a count.
  if (a1.Kind < 4 && a1.Frame <= SnakeFrames[a1.Kind]) {
    // `SnakeAnim` counts players from 1, `SnakeBmp` sides from 0. Subtracting the width keeps the
    // right edge 100 pixels from the panel whatever the frame's size.
    const tk::Bitmap& left = *Assets.SnakeBmp[0][a1.Kind][a1.Frame];
    canvas.Draw(G - 100 - left.Width(), 0, left);
  }
  if (a2.Kind < 4 && a2.Frame <= SnakeFrames[a2.Kind]) {
    canvas.Draw(W / 2 + gw / 2 + 100, 0, *Assets.SnakeBmp[1][a2.Kind][a2.Frame]);
  }

  canvas.Font.Colour = tk::clWhite;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  // A player number above 2 falls back to column 0 of the resources, and no player name is drawn.
  const int p = Game.CurrentPlayer <= 2 ? Game.CurrentPlayer : 0;
  CentredNumber(canvas, G + gw / 2, 16, Game.Round, 36);
  CentredNumber(canvas, G + 116, 130, Game.Resources[0][p], 24);
  CentredNumber(canvas, G + 40, 85, Game.Resources[1][p], 24);
  CentredNumber(canvas, G + 194, 85, Game.Resources[2][p], 24);
  // Added: whose turn it is and whose totals these are, in the player's colour.
  if (p == 1 || p == 2) {
    canvas.Font.Colour = overlay::kPlayerLight[p];
    CentredText(canvas, G + gw / 2, overlay::kPlayerTextTop, i18n::Format(Tr("Player %d"), p),
                overlay::kPlayerTextPoints);
  }

  if (Game.Selected) {
    const TPixel o = TileOrigin(Game.SelX, Game.SelY);
    canvas.Draw(o.X + 24, o.Y + Game.ArrowPhase, *Assets.ArrowBmp);
  }
  // The upper bound guards the index into `ElementBmp`; a negative element means nothing is
  // carried.
  if (Game.CarryElement >= 0 && Game.CarryElement <= 2) {
    const tk::Bitmap& icon = *Assets.ElementBmp[Game.CarryElement];
    canvas.Draw(Game.MouseX, Game.MouseY, icon);
    // Added: how many snakes are carried, beside the icon in the font of the map's counts.
    canvas.Font.Colour = tk::clWhite;
    canvas.Font.Size = overlay::kCountPoints;
    canvas.Brush.Style = tk::BrushStyle::Solid;
    canvas.Brush.Colour = tk::clBlack;
    canvas.TextOut(Game.MouseX + icon.Width() + overlay::kCarryTextGap, Game.MouseY + overlay::kCarryTextDown,
                   std::to_string(Game.CarryUnits));
    // Back to a clear brush, so that later text gets no black box.
    canvas.Brush.Style = tk::BrushStyle::Clear;
  }
}

void TForm1::DrawEditorTexts() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  // Opaque black boxes: the brush left by the frame's fill.
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = tk::clBlack;
  canvas.Font.Colour = tk::clWhite;
  canvas.Font.Size = 24;
  // Rows lie 48 pixels apart and columns 64, with odd rows shifted 32 to the right. Unscrolled,
  // `MapMouseY` 100 gives row 2 and `MouseX` 130 column 2; on row 3 the same x gives 98 / 64,
  // column 1.
  const int row = Game.ScrollY + Game.MapMouseY / 48;
  // Truncating division: x 0..31 on an odd row still names the first column.
  const int column = (row & 1) ? Game.ScrollX + (Game.MouseX - 32) / 64 : Game.ScrollX + Game.MouseX / 64;
  auto text = [&](int x, int y, const std::string& s) { canvas.TextOut(x, y, s); };
  text(10, 0, i18n::Format(Tr("Level-X: %d"), int(Game.MaxX)));
  text(10, 46, i18n::Format(Tr("Level-Y: %d"), int(Game.MaxY)));
  text(300, 0, "X: " + std::to_string(column));
  text(300, 46, "Y: " + std::to_string(row));
  // Start positions appear only once they have been set.
  if (Game.Start1Set) {
    text(450, 0, i18n::Format(Tr("Spieler-X: %d"), int(Game.Start1X)));
    text(450, 46, i18n::Format(Tr("Spieler-Y: %d"), int(Game.Start1Y)));
  }
  if (Game.Start2Set) {
    text(700, 0, i18n::Format(Tr("Gegner-X: %d"), int(Game.Start2X)));
    text(700, 46, i18n::Format(Tr("Gegner-Y: %d"), int(Game.Start2Y)));
  }
}
