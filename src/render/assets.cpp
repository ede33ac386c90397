#include <string>

#include "shell/form.h"
#include "toolkit/fonts.h"

namespace {

// Creates the slot's picture first, so a failed load leaves an empty picture
// in its slot and every later slot unfilled. Pictures are found in the data
// folder, never in the current one.
void Load(PBitmap& slot, const std::string& path, bool keyed) {
  slot = std::make_unique<tk::Bitmap>();
  slot->LoadFromFile(path);
  if (keyed) slot->SetTransparent(true, tk::clKeyGreen);
}

std::string N(int n) { return std::to_string(n); }

}  // namespace

void TForm1::MultiMedia() {
  const std::string pictures = Game.AppDir + "Grafik/";
  auto load = [&](PBitmap& slot, const std::string& file, bool keyed) { Load(slot, pictures + file, keyed); };
  Assets.BackBuffer = std::make_unique<tk::Bitmap>();
  Assets.BackBuffer->SetSize(ScreenWidth(), ScreenHeight());

  for (int e = 0; e < 3; ++e) load(Assets.ElementBmp[e], "Element" + N(e) + ".bmp", true);
  for (int t = 0; t < 9; ++t)
    for (int o = 0; o < 3; ++o) load(Assets.TerrainBmp[t][o], "Terrain" + N(t) + "_" + N(o) + ".bmp", true);
  for (int n = 0; n < 3; ++n) load(Assets.WarnBmp[n], "Warnung" + N(n) + ".bmp", true);
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 4; ++k)
      for (int f = 0; f <= SnakeFrames[k]; ++f)
        load(Assets.SnakeBmp[p][k][f], "Snake" + N(p) + "_" + N(k) + "_" + N(f) + ".bmp", true);
  for (int b = 0; b < 5; ++b)
    for (int s = 0; s < 2; ++s) load(Assets.ButtonBmp[b][s], "Button" + N(b) + "_" + N(s) + ".bmp", true);
  for (int n = 0; n < 8; ++n) load(Assets.TutorialBmp[n], "Tutorial" + N(n) + ".bmp", false);
  for (int n = 0; n < 2; ++n) load(Assets.BackgroundBmp[n], "Hintergrund" + N(n) + ".bmp", false);
  for (int n = 0; n < 2; ++n) load(Assets.MoveBmp[n], "Move" + N(n) + ".bmp", true);
  load(Assets.LogoBmp, "Logo.bmp", true);
  load(Assets.GuiBmp, "GUI.bmp", true);
  load(Assets.ArrowBmp, "Pfeil.bmp", true);
  for (int s = 0; s < 2; ++s) load(Assets.GearBmp[s], "Gear" + N(s) + ".bmp", true);

  ApplySound();
  if (Music.Open(Game.AppDir + texts::kMusicFile)) Music.PlayLooping();

  tk::AddFontResource(Game.AppDir + texts::kFontFile);
  Assets.BackBuffer->GetCanvas().Font.Name = texts::kFontFace;
}
