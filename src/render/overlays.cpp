// Drawing over the map view: reach marks, the outcome under the pointer and
// the report of the other player's turn. Every decision comes from the rules
// core (game/preview.h, game/turn_report.h); this file only draws.
#include "render/overlays.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/preview.h"
#include "render/marks.h"
#include "shell/form.h"
#include "toolkit/app.h"
#include "toolkit/ui_style.h"

namespace {

// Whether (x, y) of a 64 x 64 picture lies within a pointy-top hexagon of
// the tile's shape grown or shrunk by `inset` pixels.
bool InHex(int x, int y, double inset) {
  const double dx = std::abs(x + 0.5 - 32.0), dy = std::abs(y + 0.5 - 32.0);
  const double r = 32.0 - inset;
  return dx <= r && dy + dx / 2 <= r + 0.25;
}

}  // namespace

std::unique_ptr<tk::Bitmap> overlay::BlankKeyed(int width, int height, tk::Color ink) {
  auto picture = std::make_unique<tk::Bitmap>();
  picture->SetSize(width, height);
  tk::Canvas& c = picture->GetCanvas();
  c.Brush.Style = tk::BrushStyle::Solid;
  c.Brush.Colour = tk::clKeyGreen;
  c.FillRect(tk::Rect{0, 0, width, height});
  c.Brush.Colour = ink;
  return picture;
}

std::unique_ptr<tk::Bitmap> overlay::BlankTile(tk::Color ink) {
  return BlankKeyed(64, 64, ink);
}

std::unique_ptr<tk::Bitmap> overlay::MakeRing(tk::Color colour, bool dotted) {
  auto ring = BlankTile(colour);
  tk::Canvas& c = ring->GetCanvas();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!InHex(x, y, 0.5) || InHex(x, y, dotted ? 3.0 : 4.0)) continue;
      if (dotted && ((x + y) / 5) % 2) continue;
      c.FillRect(tk::Rect{x, y, x + 1, y + 1});
    }
  }
  ring->SetTransparent(true, tk::clKeyGreen);
  return ring;
}

std::unique_ptr<tk::Bitmap> overlay::MakeTargetRing() {
  auto ring = BlankTile(kTargetRed);
  tk::Canvas& c = ring->GetCanvas();
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!InHex(x, y, 0.5) || InHex(x, y, 5.0)) continue;
      c.Brush.Colour = InHex(x, y, 2.0) ? kTargetRed : tk::Color{30, 8, 6};
      c.FillRect(tk::Rect{x, y, x + 1, y + 1});
    }
  }
  ring->SetTransparent(true, tk::clKeyGreen);
  return ring;
}

const tk::Bitmap& overlay::TargetRing() {
  // The same for every window, and never changed once made.
  static const std::unique_ptr<tk::Bitmap> ring = MakeTargetRing();
  return *ring;
}

tk::Point overlay::HoverLabelAt(tk::Point target, std::optional<tk::Point> selected, tk::Point size,
                                tk::Point screen, int top) {
  const int above = target.Y - size.Y, below = target.Y + 64;
  const bool fitsAbove = above >= top, fitsBelow = below + size.Y <= screen.Y;
  // Over the target unless the selected tile lies higher up; the other side where that leaves the screen.
  const bool selectedAbove = selected && selected->Y < target.Y,
             selectedBelow = selected && selected->Y > target.Y;
  int x = target.X + 32 - size.X / 2, y;
  if (!selectedAbove && fitsAbove) {
    y = above;
  } else if (!selectedBelow && fitsBelow) {
    y = below;
  } else {
    // Neither: beside the target, on the side and at the end away from the selected tile.
    y = selectedAbove ? target.Y + 64 - size.Y : target.Y;
    x = selected && selected->X > target.X ? target.X - size.X : target.X + 64;
    if (x < 0 || x + size.X > screen.X)
      x = selected && selected->X > target.X ? target.X + 64 : target.X - size.X;
  }
  return {std::clamp(x, 0, std::max(0, screen.X - size.X)),
          std::clamp(y, top, std::max(top, screen.Y - size.Y))};
}

std::unique_ptr<tk::Bitmap> overlay::MakeLastRoundSign() {
  auto sign = BlankKeyed(13, 12, tk::clKeyGreen);
  tk::Canvas& c = sign->GetCanvas();
  for (int pass = 0; pass < 2; ++pass) {
    c.Brush.Colour = pass == 0 ? tk::Color{40, 10, 8} : tk::Color{240, 70, 40};
    const int grow = pass == 0 ? 1 : 0;
    for (int row = 0; row < 10; ++row) {
      const int half = row / 2 + grow;
      c.FillRect(tk::Rect{6 - half, 1 + row - grow, 7 + half, 2 + row + grow});
    }
  }
  sign->SetTransparent(true, tk::clKeyGreen);
  return sign;
}

namespace {

// A small framed label of one line.
tk::Point LabelSize(tk::Canvas& canvas, const std::string& text) {
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kNormal;
  return {canvas.TextWidth(text) + 20, canvas.TextHeight(text) + 10};
}

void Label(tk::Canvas& canvas, tk::Point at, const std::string& text, tk::Color border) {
  const tk::Point size = LabelSize(canvas, text);
  const int x = at.X, y = at.Y, w = size.X, h = size.Y;
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = border;
  canvas.FillRect(tk::Rect{x, y, x + w, y + h});
  canvas.Brush.Colour = tk::style::kPanel;
  canvas.FillRect(tk::Rect{x + 2, y + 2, x + w - 2, y + h - 2});
  tk::style::Text(canvas, x + 10, y + 5, text, tk::style::kNormal);
}

}  // namespace

std::optional<TCellPos> TForm1::SelectedCell() const {
  if (!Game.Selected) return std::nullopt;
  return TCellPos{Game.SelX, Game.SelY};
}

std::string TForm1::HoverText() const {
  // The computer's selection is shown as it plays, but its reach is not the player's to weigh.
  if ((!Game.Selected && Game.CarryElement < 0) || SeatToMove()) return {};
  const std::optional<TCellPos> cell = CellAtPointer();
  if (!cell) return {};
  const game::Match m = MatchFromGame();
  const std::optional<TCellPos> selected = SelectedCell();
  switch (game::ReachOf(m, selected, *cell)) {
    case game::Reach::Attack: {
      const auto o = game::Preview(m, game::Command::Attack(*selected, *cell));
      if (!o) return {};
      return o->Taken ? i18n::Format(Tr("Win: %d left"), int(o->AttackerKeeps))
                      : i18n::Format(Tr("Lose: they keep %d"), int(o->DefenderKeeps));
    }
    case game::Reach::Drop: {
      const auto o = game::Preview(m, game::Command::Drop(*cell));
      return o ? i18n::Format(Tr("Holds %d"), int(o->Holds)) : std::string();
    }
    default:
      return {};
  }
}

void TForm1::DrawReach() {
  if ((!Game.Selected && Game.CarryElement < 0) || SeatToMove()) return;
  const int p = Game.CurrentPlayer == 2 ? 2 : 1;
  for (int style = 0; style < 2; ++style) {
    if (!Overlays.Ring[style][p])
      Overlays.Ring[style][p] =
          overlay::MakeRing(style == 0 ? overlay::kPlayer[p] : overlay::kPlayerLight[p], style == 1);
  }
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const game::Match m = MatchFromGame();
  const std::optional<TCellPos> selected = SelectedCell();
  for (int i = 0; i < Game.ViewCols; ++i) {
    for (int j = 0; j <= Game.ViewRows - 3; ++j) {
      const int x = Game.ScrollX + i, y = Game.ScrollY + j;
      if (!InsideMap(x, y)) continue;
      const game::Reach r = game::ReachOf(m, selected, TCellPos{uint16_t(x), uint16_t(y)});
      if (r == game::Reach::None) continue;
      const TPixel o = TileOrigin(x, y);
      if (r == game::Reach::Attack) {
        canvas.Draw(o.X, o.Y, overlay::TargetRing());
      } else {
        canvas.Draw(o.X, o.Y, *Overlays.Ring[1][p]);
      }
    }
  }
}

void TForm1::DrawHover() {
  const std::string text = HoverText();
  if (text.empty()) return;
  const std::optional<TCellPos> cell = CellAtPointer();
  if (!cell) return;
  const int p = Game.CurrentPlayer == 2 ? 2 : 1;
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  // Over or under the cell it tells of (the pointer's or the keys' cursor's), away from the selected tile.
  const TPixel o = TileOrigin(cell->X, cell->Y);
  std::optional<tk::Point> selected;
  if (Game.Selected) {
    const TPixel s = TileOrigin(Game.SelX, Game.SelY);
    selected = tk::Point{s.X, s.Y};
  }
  const tk::Point at = overlay::HoverLabelAt({o.X, o.Y}, selected, LabelSize(canvas, text),
                                             {ScreenWidth(), ScreenHeight()}, 0);
  Label(canvas, at, text, overlay::kPlayer[p]);
}
