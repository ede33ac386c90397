// The player's language: the [display] language setting, else the locale.
#include "i18n/tr.h"
#include "render/worded_pictures.h"
#include "shell/form.h"
#include "shell/paths.h"

void TForm1::ApplyLanguage() {
  const std::string dir = paths::LocaleDir(Game.AppDir);
  i18n::Use(dir, i18n::Resolve(Settings.Language, i18n::Catalogues(dir)));
  // The dialogs keep their texts between uses: they are set again in the new language.
  for (tk::FileDialog* dialog : {&OpenLevel, &SaveLevel}) dialog->Filter = Tr(texts::kLevelFilter);
  OpenLevel.Title = Tr("Open level");
  SaveLevel.Title = Tr("Save level");
  SaveGameDialog.Filter = Tr(texts::kGameFilter);
  SaveGameDialog.Title = Tr(texts::kSaveGameTitle);
  // Once the pictures are loaded (a change on the options screen): the menu's buttons and
  // the turn banners, drawn with words, are made again in the new language.
  if (Assets.BackBuffer) {
    LoadWordedPictures(Assets, Game.AppDir);
    for (auto& banner : Motion.Banner) banner.reset();
  }
}
