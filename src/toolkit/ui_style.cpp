#include "toolkit/ui_style.h"

namespace tk::style {

void Panel(Canvas& canvas, const Rect& r, Color fill) {
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = kBorder;
  canvas.FillRect(r);
  canvas.Brush.Colour = fill;
  canvas.FillRect(Rect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
}

void Shadow(Canvas& canvas, const Rect& r) {
  canvas.Brush.Style = BrushStyle::Solid;
  canvas.Brush.Colour = Color{10, 16, 20};
  canvas.FillRect(Rect{r.Left + 6, r.Top + 6, r.Right + 6, r.Bottom + 6});
}

void Button(Canvas& canvas, const Rect& r, const std::string& label, bool hover) {
  Panel(canvas, r, hover ? kButtonHover : kButton);
  canvas.Font.Name = kFace;
  canvas.Font.Size = 24;
  int w = canvas.TextWidth(label);
  int h = canvas.TextHeight(label);
  Text(canvas, r.Left + r.Width() / 2 - w / 2, r.Top + r.Height() / 2 - h / 2, label, 24);
}

void Text(Canvas& canvas, int x, int y, const std::string& text, int points, Color colour) {
  canvas.Font.Name = kFace;
  canvas.Font.Size = points;
  canvas.Font.Colour = colour;
  canvas.Brush.Style = BrushStyle::Clear;
  canvas.TextOut(x, y, text);
}

}  // namespace tk::style
