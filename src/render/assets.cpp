#include <string>

#include "shell/form.h"
#include "toolkit/fonts.h"

namespace {

// Creates the slot's picture first, so a failed load leaves an empty picture
// in its slot and every later slot unfilled.
void Load(PBitmap& slot, const std::string& file, bool keyed) {
  slot = std::make_unique<tk::Bitmap>();
  slot->LoadFromFile("Grafik/" + file);
  if (keyed) slot->SetTransparent(true, tk::clKeyGreen);
}

std::string N(int n) {
  return std::to_string(n);
}

}  // namespace

void TForm1::MultiMedia() {
  Assets.BackBuffer = std::make_unique<tk::Bitmap>();
  Assets.BackBuffer->SetSize(ScreenWidth(), ScreenHeight());

  for (int e = 0; e < 3; ++e) Load(Assets.ElementBmp[e], "Element" + N(e) + ".bmp", true);
  for (int t = 0; t < 9; ++t)
    for (int o = 0; o < 3; ++o) Load(Assets.TerrainBmp[t][o], "Terrain" + N(t) + "_" + N(o) + ".bmp", true);
  for (int n = 0; n < 3; ++n) Load(Assets.WarnBmp[n], "Warnung" + N(n) + ".bmp", true);
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 4; ++k)
      for (int f = 0; f <= SnakeFrames[k]; ++f)
        Load(Assets.SnakeBmp[p][k][f], "Snake" + N(p) + "_" + N(k) + "_" + N(f) + ".bmp", true);
  for (int b = 0; b < 5; ++b)
    for (int s = 0; s < 2; ++s) Load(Assets.ButtonBmp[b][s], "Button" + N(b) + "_" + N(s) + ".bmp", true);
  for (int n = 0; n < 8; ++n) Load(Assets.TutorialBmp[n], "Tutorial" + N(n) + ".bmp", false);
  for (int n = 0; n < 2; ++n) Load(Assets.BackgroundBmp[n], "Hintergrund" + N(n) + ".bmp", false);
  for (int n = 0; n < 2; ++n) Load(Assets.MoveBmp[n], "Move" + N(n) + ".bmp", true);
  Load(Assets.LogoBmp, "Logo.bmp", true);
  Load(Assets.GuiBmp, "GUI.bmp", true);
  Load(Assets.ArrowBmp, "Pfeil.bmp", true);

  if (Music.Open(texts::kMusicFile)) Music.PlayLooping();

  tk::AddFontResource(texts::kFontFile);
  Assets.BackBuffer->GetCanvas().Font.Name = texts::kFontFace;
}
