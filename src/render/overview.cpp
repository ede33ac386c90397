// The overview map of a level larger than the view (key V): both players'
// tiles and the view's frame, small, in the panel's free top-right corner,
// where it hides no tile. A click on it centres the view there.
#include <algorithm>

#include "render/overlays.h"
#include "shell/form.h"

namespace {
constexpr int kMargin = 6, kMaxWidth = 120, kMaxHeight = 176, kMaxCell = 4;
}  // namespace

bool TForm1::OverviewShown() const {
  if (!InGame()) return false;
  const TPixel limit = ScrollLimit();
  return Overview.Shown.value_or(limit.X > 0 || limit.Y > 0);
}

void TForm1::ToggleOverview() {
  Overview.Shown = !OverviewShown();
}

int TForm1::OverviewCell() const {
  const int columns = Game.MaxX + 1, rows = Game.MaxY + 1;
  // Odd rows are pushed half a cell right, as on the map.
  return std::clamp(std::min(kMaxWidth * 2 / (2 * columns + 1), kMaxHeight / rows), 1, kMaxCell);
}

tk::Rect TForm1::OverviewRect() {
  const int cell = OverviewCell();
  const int w = (Game.MaxX + 1) * cell + cell / 2 + 4, h = (Game.MaxY + 1) * cell + 4;
  const int right = ScreenWidth() - kMargin;
  return tk::Rect{right - w, kMargin, right, kMargin + h};
}

bool TForm1::OverviewClick(int x, int y) {
  if (!OverviewShown()) return false;
  const tk::Rect r = OverviewRect();
  if (!r.Contains(x, y)) return false;
  const int cell = OverviewCell();
  const double row = double(y - r.Top - 2) / cell;
  const double column = double(x - r.Left - 2 - ((int(row) & 1) ? cell / 2 : 0)) / cell;
  ScrollToCell(column - 0.5, row - 0.5);
  return true;
}

void TForm1::DrawOverview() {
  if (!OverviewShown()) return;
  const int cell = OverviewCell();
  const tk::Rect r = OverviewRect();
  // The tiles change only with a command or a round end: the picture is kept until the board does.
  if (!Overview.Picture || !(Overview.Board == Game.Map) || Overview.Picture->Width() != r.Width()) {
    Overview.Board = Game.Map;
    Overview.Picture = std::make_unique<tk::Bitmap>();
    Overview.Picture->SetSize(r.Width(), r.Height());
    tk::Canvas& c = Overview.Picture->GetCanvas();
    c.Brush.Style = tk::BrushStyle::Solid;
    c.Brush.Colour = tk::Color{10, 20, 26};
    c.FillRect(tk::Rect{0, 0, r.Width(), r.Height()});
    for (int x = 0; x <= Game.MaxX; ++x) {
      for (int y = 0; y <= Game.MaxY; ++y) {
        const TCell& t = Game.Map[x][y];
        if (t.Terrain == 0 || t.Owner > 2) continue;
        c.Brush.Colour = t.Owner == 0 ? tk::Color{78, 84, 80} : overlay::kPlayerLight[t.Owner];
        const int left = 2 + x * cell + ((y & 1) ? cell / 2 : 0), top = 2 + y * cell;
        c.FillRect(tk::Rect{left, top, left + std::max(1, cell - (cell > 2 ? 1 : 0)),
                            top + std::max(1, cell - (cell > 2 ? 1 : 0))});
      }
    }
  }
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  canvas.Draw(r.Left, r.Top, *Overview.Picture);
  // The view's frame: the columns and whole rows on the screen.
  const int left = r.Left + 2 + Game.ScrollX * cell, top = r.Top + 2 + Game.ScrollY * cell;
  const int right = std::min<int>(r.Right, left + Game.ViewCols * cell + cell / 2);
  const int bottom = std::min<int>(r.Bottom, top + (Game.ViewRows - 3) * cell);
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = tk::clWhite;
  canvas.FillRect(tk::Rect{left, top, right, top + 1});
  canvas.FillRect(tk::Rect{left, bottom - 1, right, bottom});
  canvas.FillRect(tk::Rect{left, top, left + 1, bottom});
  canvas.FillRect(tk::Rect{right - 1, top, right, bottom});
  canvas.Brush.Style = tk::BrushStyle::Clear;
}
