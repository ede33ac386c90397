// What play without a mouse adds to the map view: the hex cursor, the ring
// that fills while Start is held, and the prompts of the device in use.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

namespace {

struct Prompt {
  const char* glyph;
  const char* what;
};

// The face buttons' usual colours, so that a glance finds them.
tk::Color GlyphColour(const std::string& glyph) {
  if (glyph == "A") return {60, 170, 70};
  if (glyph == "B") return {200, 60, 50};
  if (glyph == "X") return {50, 110, 210};
  if (glyph == "Y") return {220, 180, 40};
  return {};
}

void Disc(tk::Canvas& canvas, int cx, int cy, int r, tk::Color colour) {
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = colour;
  for (int dy = -r; dy <= r; ++dy) {
    const int dx = int(std::sqrt(double(r * r - dy * dy)));
    canvas.FillRect(tk::Rect{cx - dx, cy + dy, cx + dx + 1, cy + dy + 1});
  }
}

// One prompt: the glyph (a coloured disc for a face button, a key cap for the rest), then its meaning.
// Returns the width it took.
int DrawPrompt(tk::Canvas& canvas, int x, int y, const Prompt& p) {
  const std::string glyph = Tr(p.glyph);
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kSmall;
  const int textWidth = canvas.TextWidth(glyph);
  int w = 0;
  const tk::Color face = GlyphColour(glyph);
  if (face != tk::Color{}) {
    Disc(canvas, x + 11, y + 11, 11, face);
    tk::style::Text(canvas, x + 11 - textWidth / 2, y + 3, glyph, tk::style::kSmall, tk::clWhite);
    w = 22;
  } else {
    w = textWidth + 12;
    canvas.Brush.Style = tk::BrushStyle::Solid;
    canvas.Brush.Colour = tk::style::kBorder;
    canvas.FillRect(tk::Rect{x, y, x + w, y + 22});
    canvas.Brush.Colour = tk::style::kText;
    canvas.FillRect(tk::Rect{x + 1, y + 1, x + w - 1, y + 21});
    tk::style::Text(canvas, x + 6, y + 3, glyph, tk::style::kSmall, tk::style::kPanel);
  }
  tk::style::Text(canvas, x + w + 6, y + 3, Tr(p.what), tk::style::kSmall);
  return w + 6 + canvas.TextWidth(p.what) + 18;
}

}  // namespace

void TForm1::DrawCursor() {
  if (!Cursor.Active || !Cursor.Cell || !InsideMap(Cursor.Cell->X, Cursor.Cell->Y)) return;
  if (!CursorRing[0]) {
    CursorRing[0] = overlay::MakeRing(tk::clWhite, false);
    CursorRing[1] = overlay::MakeRing(tk::clBlack, true);
  }
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const TPixel o = TileOrigin(Cursor.Cell->X, Cursor.Cell->Y);
  canvas.Draw(o.X, o.Y, *CursorRing[0]);
  canvas.Draw(o.X, o.Y, *CursorRing[1]);
  // Start held: a ring around the cell fills clockwise until the turn ends.
  if (Pad.StartSince) {
    const double part = std::min(1.0, double(App().Now() - *Pad.StartSince) / double(kStartHoldMs));
    const int cx = o.X + 32, cy = o.Y + 32;
    canvas.Brush.Style = tk::BrushStyle::Solid;
    for (int step = 0; step < 360; ++step) {
      const double a = step * std::numbers::pi / 180.0;
      const bool filled = step < part * 360.0;
      canvas.Brush.Colour =
          filled ? overlay::kPlayerLight[Game.CurrentPlayer == 2 ? 2 : 1] : tk::Color{40, 40, 40};
      for (int r = 38; r <= 42; ++r) {
        const int px = cx + int(std::lround(r * std::sin(a))), py = cy - int(std::lround(r * std::cos(a)));
        canvas.FillRect(tk::Rect{px, py, px + 2, py + 2});
      }
    }
  }
}

void TForm1::DrawPrompts() {
  // Only while the keys or a pad point: the mouse (and Enter in a game by mouse) needs no prompts.
  if (!Cursor.Active || Device == TDevice::Mouse) return;
  const bool pad = Device == TDevice::Gamepad;
  std::vector<Prompt> prompts;
  if (Game.EditMode) {
    prompts =
        pad ? std::vector<Prompt>{{"A", N_("paint")}, {"X", N_("erase")}, {"B", N_("leave")}}
            : std::vector<Prompt>{{N_("Space"), N_("paint")}, {N_("Del"), N_("erase")}, {"F", N_("fill")}};
  } else {
    prompts = pad ? std::vector<Prompt>{{"A", N_("select")}, {"X", N_("carry")},
                                        {"B", N_("let go")}, {"LB RB", N_("own tiles")},
                                        {"Y", N_("advice")}, {N_("hold Start"), N_("end turn")}}
                  : std::vector<Prompt>{{N_("Space"), N_("select")},
                                        {"C", N_("carry")},
                                        {N_("Tab"), N_("own tiles")},
                                        {"H", N_("advice")},
                                        {N_("Enter"), N_("end turn")}};
  }
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int H = ScreenHeight();
  // A dark strip along the bottom edge, over the map.
  int width = 12;
  if (!PromptStrip || PromptStrip->Width() != ScreenWidth()) {
    PromptStrip = std::make_unique<tk::Bitmap>();
    PromptStrip->SetSize(ScreenWidth(), 30);
    PromptStrip->GetCanvas().Brush.Colour = tk::style::kPanel;
    PromptStrip->GetCanvas().FillRect(tk::Rect{0, 0, ScreenWidth(), 30});
  }
  canvas.DrawBlended(0, H - 30, *PromptStrip, 200);
  for (const Prompt& p : prompts) width += DrawPrompt(canvas, width, H - 26, p);
}
