/*
 * Draws framed boxes, shadows, buttons and text on a canvas, and breaks long text into lines. The
 * drawing functions set the brush or font they need and leave it changed, so callers cannot count
 * on their earlier settings. WrapText changes nothing on the canvas and measures with whatever
 * font is set, which must be the one used for drawing later.
 */
#include "toolkit/ui_style.h"

#include <cstdint>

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
  // The font has to be set before this, since the label is centred by its measured size.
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

std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int limit) {
  std::vector<std::string> lines;
  std::string line;
  auto fits = [&](const std::string& s) { return canvas.TextWidth(s) <= limit; };
  size_t at = 0;
  while (at < text.size()) {
    const size_t space = text.find(' ', at);
    const size_t end = space == std::string::npos ? text.size() : space;
    std::string word = text.substr(at, end - at);
    at = end == text.size() ? end : end + 1;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (fits(joined)) {
      line = joined;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // A word too wide on its own goes out in pieces, each as long as fits (at least one character).
    while (!fits(word)) {
      // Finds the longest piece that fits, moving over UTF-8 continuation bytes so that a cut
      // falls only between characters. If 4 of 10 letters fit, the pieces are 4, 4 and a rest of 2
      // that starts the next line.
      size_t cut = 0;
      for (size_t next = 1; next <= word.size(); ++next) {
        if (next < word.size() && (uint8_t(word[next]) & 0xC0) == 0x80) continue;
        if (!fits(word.substr(0, next)) && cut > 0) break;
        cut = next;
      }
      // A single character wider than the limit cannot be split; without this exit the loop would
      // never end.
      if (cut == 0 || cut >= word.size()) break;
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = word;
  }
  // Empty text still gives one empty line.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace tk::style
