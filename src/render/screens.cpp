/*
 * Paints three screens into the shared back buffer: the menu, a tutorial page and the credits.
 * Each calls CopyBackground(0) first and lays its pictures or text over that, so the order of
 * draws matters. Positions across are worked out from the current width on each call, while the
 * menu and the credits use fixed heights.
 */
#include <array>

#include "shell/form.h"

namespace {

struct CreditLine {
  int y;
  const char* text;
};

// Role lines are the game's own; the rest credit who and what made it. A web
// address stands only under the work it belongs to.
constexpr std::array<CreditLine, 12> kCredits{{
    {100, N_("Teamleader, Programming")},
    {140, N_("The Brovak Kessarine team")},
    {180, N_("built on SDL2: www.libsdl.org")},
    {260, N_("Graphic director")},
    {300, N_("PF Arma Five, our own pixel font")},
    {380, N_("Music, Graphic")},
    {420, N_("Our score, played by FluidSynth with FluidR3_GM")},
    {480, N_("Graphic")},
    {520, N_("Drawn in code with cairo")},
    {560, N_("www.cairographics.org")},
    {620, N_("Level Design, QS")},
    {660, N_("The Brovak Kessarine team")},
}};

}  // namespace

void TForm1::DrawMenu() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  const int W = ScreenWidth();
  CopyBackground(0);
  canvas.Draw(W / 2 - Assets.LogoBmp->Width() / 2, 20, *Assets.LogoBmp);
  // Button 0 gives the width for all five, so they share one left edge.
  const int w0 = Assets.ButtonBmp[0][0]->Width();
  for (int i = 0; i < 5; ++i) {
    // Tops run 250, 350 and so on to 650. Picture 1 is the hovered one; a MenuHover outside 0 to 4
    // lights none.
    canvas.Draw(W / 2 - w0 / 2, 250 + 100 * i, *Assets.ButtonBmp[i][Game.MenuHover == i ? 1 : 0]);
  }
  DrawGear();
  DrawGlobe();
  DrawYourTurns();
}

void TForm1::DrawTutorial() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  CopyBackground(0);
  // The remainder wraps the page number: 8 shows picture 0 again.
  const tk::Bitmap& page = *Assets.TutorialBmp[Game.TutorialPage % 8];
  canvas.Draw(ScreenWidth() / 2 - page.Width() / 2, ScreenHeight() / 2 - page.Height() / 2, page);
}

void TForm1::DrawCredits() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  CopyBackground(0);
  canvas.Font.Colour = tk::clBlack;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  canvas.Font.Size = 36;
  const int half = Assets.BackBuffer->Width() / 2;
  for (const CreditLine& line : kCredits) {
    // Measured after translation and after the font size is set, since both change the width.
    const char* text = Tr(line.text);
    canvas.TextOut(half - canvas.TextWidth(text) / 2, line.y, text);
  }
}
