// Hard's advice on the map: the arrow over each tile a turn starts from and a
// word on each tile it acts on, in the order they would be played.
#include <map>
#include <string>
#include <utility>

#include "shell/form.h"

void TForm1::DrawAdvice() {
  if (Advice.empty()) return;
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  canvas.Font.Size = 12;
  canvas.Font.Colour = tk::clWhite;
  canvas.Brush.Style = tk::BrushStyle::Solid;
  int step = 0;
  // A tile acted on twice (the start of an attack and a pick-up, say) gets its
  // words one above the other, not over each other.
  std::map<std::pair<int, int>, int> wordsOnTile;
  for (const AdviceMark& m : Advice) {
    if (m.Cell.X < Game.ScrollX || m.Cell.Y < Game.ScrollY) continue;
    if (m.Cell.X >= Game.ScrollX + Game.ViewCols || m.Cell.Y > Game.ScrollY + Game.ViewRows - 3) continue;
    const TPixel o = TileOrigin(m.Cell.X, m.Cell.Y);
    if (!m.Target) canvas.Draw(o.X + 24, o.Y, *Assets.ArrowBmp);
    std::string word;
    switch (m.Kind) {
      case game::CommandKind::Attack:
        word = m.Target ? "attack" : "from";
        canvas.Brush.Colour = tk::Color{200, 40, 40};
        break;
      case game::CommandKind::Exchange:
        word = "swap";
        canvas.Brush.Colour = tk::Color{40, 90, 200};
        break;
      default:
        word = m.Target ? "drop" : "pick up";
        canvas.Brush.Colour = tk::Color{170, 130, 20};
        break;
    }
    word = std::to_string(++step) + " " + word;
    const int above = wordsOnTile[{m.Cell.X, m.Cell.Y}]++;
    // Inside the tile, below its count and the report of the last turn: the counts of the row below
    // stay readable.
    canvas.TextOut(o.X + 32 - canvas.TextWidth(word) / 2, o.Y + 34 + 14 * above, word);
  }
  canvas.Brush.Style = tk::BrushStyle::Clear;
}
