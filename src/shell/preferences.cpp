// The player's settings at work: stored when changed, the window and the
// music following them, and the keys that change them on every screen.
#include <cstdio>
#include <filesystem>

#include "shell/broker_options.h"
#include "shell/form.h"
#include "shell/paths.h"

void TForm1::StoreSettings() {
  const std::string file = paths::SettingsFile();
  // The game goes on with the choice; only its keeping failed.
  if (!SaveSettings(Settings, file))
    std::fprintf(stderr, "Settings could not be saved to %s.\n", file.c_str());
}

void TForm1::ApplySound() {
  Music.SetVolume(Settings.Mute ? 0 : Settings.Volume);
  Effects.SetVolume(Settings.Mute ? 0 : Settings.EffectsVolume);
}

void TForm1::ToggleFullscreen() {
  tk::Backend& backend = App().GetBackend();
  backend.SetFullscreen(!backend.Fullscreen());
  Settings.Fullscreen = backend.Fullscreen();
  StoreSettings();
}

void TForm1::ToggleMute() {
  Settings.Mute = !Settings.Mute;
  ApplySound();
  ShowToast(Settings.Mute ? Tr("Music off") : Tr("Music on"));
  StoreSettings();
}

bool TForm1::ShortcutKey(const tk::Event& key, bool typing) {
  const bool f11 = key.Key == tk::vk::F1 + 10;
  if ((f11 && !key.Shift.Ctrl && !key.Shift.Alt) || (key.Key == tk::vk::Return && key.Shift.Alt)) {
    ToggleFullscreen();
    return true;
  }
  // M is a letter like any other while a name or a code is being typed.
  typing = typing || (Game.ScreenMode == online::kScreenMode && OnlineView.Row == online::kJoin) ||
           broker_options::Typing(*this);
  if (key.Key == options::kKeyM && !typing && !key.Shift.Ctrl && !key.Shift.Alt) {
    ToggleMute();
    return true;
  }
  return false;
}

std::string TForm1::LevelSaveFolder() {
  const std::string own = Game.AppDir + texts::kLevelFolder;
  if (paths::Writable(own)) return own;
  const std::string user = paths::UserLevelDir();
  paths::MakeFolder(user);
  return user;
}

void TForm1::PrepareLevelDialogs() {
  SaveLevel.InitialDir = LevelSaveFolder();
  std::vector<tk::FileDialog::Place> places{{Tr(texts::kGameLevelsPlace), Game.AppDir + texts::kLevelFolder}};
  std::error_code ec;
  const std::string user = paths::UserLevelDir();
  if (std::filesystem::is_directory(user, ec)) places.push_back({Tr(texts::kUserLevelsPlace), user});
  OpenLevel.Places = places;
  SaveLevel.Places = places;
}
