#include <cctype>
#include <string>

#include "game/match.h"
#include "shell/form.h"
#include "shell/paths.h"

bool IsSavedGameFile(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == texts::kGameExtension;
}

bool TForm1::ChooseStartFile() {
  PrepareLevelDialogs();
  OpenLevel.Filter = Tr(texts::kStartFilter);
  paths::MakeFolder(paths::SavesDir());
  OpenLevel.FilterFolders = {OpenLevel.InitialDir, paths::SavesDir()};
  OpenLevel.FilterNewestFirst = {false, true};  // the newest autosave first
  const bool chosen = OpenLevel.Execute();
  OpenLevel.Filter = Tr(texts::kLevelFilter);
  OpenLevel.FilterFolders.clear();
  OpenLevel.FilterNewestFirst.clear();
  return chosen;
}

void TForm1::LevelStart() {
  PrepareLevelDialogs();
  // The dialog offers saved games beside levels (levels first); choosing one
  // resumes it instead of dealing a new game.
  std::string path;
  if (testPlay_.Active) {
    // F5 in the editor: the level being edited, as it stands.
    path = Game.LevelFileName.empty() ? std::string("(edited level)") : Game.LevelFileName;
  } else {
    const bool chosen = ChooseStartFile();
    if (chosen) {
      if (IsSavedGameFile(OpenLevel.FileName)) {
        LoadGame(OpenLevel.FileName);
        return;
      }
      path = OpenLevel.FileName;
    } else if (App().Terminated()) {
      // Mended: closing the window over the dialog is no cancel: dealing here would give the exit's
      // autosave a fresh random game to write. The program ends without a deal.
      return;
    } else {
      const uint32_t n = Random.R(11);
      path = Game.AppDir + "Level/Level" + std::to_string(n) + ".gjl";
    }
    Levelladen(path);
  }
  DealGame(path);
}

void TForm1::DealGame(const std::string& path) {
  GameLevelName = path.substr(path.find_last_of('/') + 1);
  // Mended: a start outside the map is only possible when the load failed over an edited map (its
  // box has been shown); no game can be played there, so the menu stays.
  if (!InsideMap(Game.Start1X, Game.Start1Y) || !InsideMap(Game.Start2X, Game.Start2Y)) return;

  Game.WarnPhase = 0;
  for (int p = 1; p <= 2; ++p) Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
  Game.SnakeAnim[1].Kind = 1;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  // Mended: a blink still running from the last game would draw warnings or cut the next blink short.
  WarnTimer.SetEnabled(false);
  WarnTimer2.SetEnabled(false);

  // The rules core deals the tiles, places the players and sets the turn.
  const TCellPos start1{Game.Start1X, Game.Start1Y}, start2{Game.Start2X, Game.Start2Y};
  GameSeed = Random.SeedValue();
  GameDraws = Random.Draws();
  const game::Match dealt = game::SetUp(Game.Map, start1, start2, Random);
  GameRecord.Reset(dealt);
  ResetTurnReport();
  ShowMatch(dealt);

  for (auto& row : Game.Resources)
    for (auto& r : row) r = 0;
  // Each total is read back from its start cell, as placed above.
  auto total = [&](uint16_t x, uint16_t y) {
    const TCell& c = Game.Map[x][y];
    Game.Resources[c.Element][c.Owner] = 10;
  };
  total(Game.Start1X, Game.Start1Y);
  total(Game.Start2X, Game.Start2Y);

  SchlangenTimer1.SetEnabled(true);
  Game.ScreenMode = 4;
  for (auto& c : Computers) c.reset();
  StartSeatTurn();
}
