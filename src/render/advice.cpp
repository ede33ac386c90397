// Hard's advice on the map: the arrow over each tile a turn starts from and a
// word on each tile it acts on, in the order they would be played.
#include <algorithm>
#include <cstdlib>
#include <iterator>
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
  static constexpr int kSlotTop[] = {34, 20, 8};
  for (const AdviceMark& m : Advice) {
    if (m.Cell.X < Game.ScrollX || m.Cell.Y < Game.ScrollY) continue;
    if (m.Cell.X >= Game.ScrollX + Game.ViewCols || m.Cell.Y > Game.ScrollY + Game.ViewRows - 3) continue;
    const TPixel o = TileOrigin(m.Cell.X, m.Cell.Y);
    if (!m.Target) canvas.Draw(o.X + 24, o.Y, *Assets.ArrowBmp);
    std::string word;
    switch (m.Kind) {
      case game::CommandKind::Attack:
        word = m.Target ? Tr("attack") : Tr("from");
        canvas.Brush.Colour = tk::Color{200, 40, 40};
        break;
      case game::CommandKind::Exchange:
        word = Tr("swap");
        canvas.Brush.Colour = tk::Color{40, 90, 200};
        break;
      default:
        word = m.Target ? Tr("drop") : Tr("pick up");
        canvas.Brush.Colour = tk::Color{170, 130, 20};
        break;
    }
    word = std::to_string(++step) + " " + word;
    const int slot = std::min(wordsOnTile[{m.Cell.X, m.Cell.Y}]++, int(std::size(kSlotTop)) - 1);
    // Inside the tile's hexagon: the first word over the element, a second above it, a third near the
    // top point, each at the largest size that fits the hexagon's width there.
    const int top = kSlotTop[slot];
    for (int points : {12, 10, 8}) {
      canvas.Font.Size = points;
      const int w = canvas.TextWidth(word) + 2, h = canvas.TextHeight(word);
      const int farthest = std::max(std::abs(top - 32), std::abs(top + h - 32));
      if (w <= 2 * std::min(32, 2 * (32 - farthest)) - 2 || points == 8) {
        const int x = o.X + 32 - w / 2;
        canvas.Brush.Style = tk::BrushStyle::Solid;
        canvas.FillRect(tk::Rect{x, o.Y + top, x + w, o.Y + top + h});
        canvas.Brush.Style = tk::BrushStyle::Clear;
        canvas.TextOut(x + 1, o.Y + top, word);
        break;
      }
    }
  }
  canvas.Brush.Style = tk::BrushStyle::Clear;
}
