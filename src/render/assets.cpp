#include <filesystem>
#include <string>

#include "render/worded_pictures.h"
#include "shell/form.h"
#include "toolkit/fonts.h"

namespace {

// The size in pixels each picture must have: a file claiming another is refused
// before anything is allocated for it.
const tk::Point kElementSize{40, 24}, kTerrainSize{64, 64}, kWarnSize{32, 32}, kSnakeSize{160, 180},
    kButtonSize{360, 80}, kTutorialSize{960, 700}, kBackgroundSize{1024, 768}, kMoveSize{44, 44},
    kLogoSize{720, 210}, kGuiSize{240, 180}, kArrowSize{16, 28}, kGearSize{64, 64};

// Creates the slot's picture first, so a failed load leaves an empty picture
// in its slot and every later slot unfilled. Pictures are found in the data
// folder, never in the current one. Each file is checked now, so a missing or
// damaged picture still stops the start naming it; its pixels are read when it
// is first drawn, so the menu appears without waiting for the game's and the
// tutorial's pictures.
void Load(PBitmap& slot, const std::string& path, tk::Point size, bool keyed) {
  slot = std::make_unique<tk::Bitmap>();
  slot->LoadFromFileLater(path, size);
  if (keyed) slot->SetTransparent(true, tk::clKeyGreen);
}

std::string N(int n) {
  return std::to_string(n);
}

}  // namespace

void LoadWordedPictures(TAssets& assets, const std::string& appDir) {
  std::string folder = appDir + "Grafik/";
  const std::string own = folder + i18n::Current() + "/";
  if (!i18n::Current().empty() && std::filesystem::is_directory(own)) folder = own;
  for (int b = 0; b < 5; ++b)
    for (int s = 0; s < 2; ++s)
      Load(assets.ButtonBmp[b][s], folder + "Button" + N(b) + "_" + N(s) + ".bmp", kButtonSize, true);
  Load(assets.GuiBmp, folder + "GUI.bmp", kGuiSize, true);
  for (int n = 0; n < 8; ++n)
    Load(assets.TutorialBmp[n], folder + "Tutorial" + N(n) + ".bmp", kTutorialSize, false);
}

void TForm1::MultiMedia() {
  const std::string pictures = Game.AppDir + "Grafik/";
  auto load = [&](PBitmap& slot, const std::string& file, tk::Point size, bool keyed) {
    Load(slot, pictures + file, size, keyed);
  };
  Assets.BackBuffer = std::make_unique<tk::Bitmap>();
  Assets.BackBuffer->SetSize(ScreenWidth(), ScreenHeight());
  Assets.BackBuffer->GetCanvas().TrackDamage();  // the map view copies back only what was drawn over it

  for (int e = 0; e < 3; ++e) load(Assets.ElementBmp[e], "Element" + N(e) + ".bmp", kElementSize, true);
  for (int t = 0; t < 9; ++t)
    for (int o = 0; o < 3; ++o)
      load(Assets.TerrainBmp[t][o], "Terrain" + N(t) + "_" + N(o) + ".bmp", kTerrainSize, true);
  for (int n = 0; n < 3; ++n) load(Assets.WarnBmp[n], "Warnung" + N(n) + ".bmp", kWarnSize, true);
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < 4; ++k)
      for (int f = 0; f <= SnakeFrames[k]; ++f)
        load(Assets.SnakeBmp[p][k][f], "Snake" + N(p) + "_" + N(k) + "_" + N(f) + ".bmp", kSnakeSize, true);
  LoadWordedPictures(Assets, Game.AppDir);
  for (int n = 0; n < 2; ++n)
    load(Assets.BackgroundBmp[n], "Hintergrund" + N(n) + ".bmp", kBackgroundSize, false);
  for (int n = 0; n < 2; ++n) load(Assets.MoveBmp[n], "Move" + N(n) + ".bmp", kMoveSize, true);
  load(Assets.LogoBmp, "Logo.bmp", kLogoSize, true);
  load(Assets.ArrowBmp, "Pfeil.bmp", kArrowSize, true);
  for (int s = 0; s < 2; ++s) load(Assets.GearBmp[s], "Gear" + N(s) + ".bmp", kGearSize, true);

  ApplySound();
  if (Music.Open(Game.AppDir + texts::kMusicFile)) Music.PlayLooping();
  Effects.Open(Game.AppDir + sfx::kFolder, sfx::Names(), sfx::kChannels);
  ApplySound();

  tk::AddFontResource(Game.AppDir + texts::kFontFile);
  Assets.BackBuffer->GetCanvas().Font.Name = texts::kFontFace;
}
