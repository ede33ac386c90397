#include <cctype>
#include <string>

#include "game/match.h"
#include "shell/form.h"

namespace {

bool IsSavedGameFile(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == texts::kGameExtension;
}

}  // namespace

void TForm1::LevelStart() {
  // The dialog offers saved games beside levels (levels first); choosing one
  // resumes it instead of dealing a new game.
  OpenLevel.Filter = texts::kStartFilter;
  const bool chosen = OpenLevel.Execute();
  OpenLevel.Filter = texts::kLevelFilter;
  std::string path;
  if (chosen) {
    if (IsSavedGameFile(OpenLevel.FileName)) {
      LoadGame(OpenLevel.FileName);
      return;
    }
    path = OpenLevel.FileName;
  } else {
    const uint32_t n = Random.R(11);
    path = Game.AppDir + "Level/Level" + std::to_string(n) + ".gjl";
  }
  Levelladen(path);
  GameLevelName = path.substr(path.find_last_of('/') + 1);

  Game.WarnPhase = 0;
  for (int p = 1; p <= 2; ++p) Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
  Game.SnakeAnim[1].Kind = 1;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);

  // The rules core deals the tiles, places the players and sets the turn.
  const TCellPos start1{Game.Start1X, Game.Start1Y}, start2{Game.Start2X, Game.Start2Y};
  GameSeed = Random.SeedValue();
  GameDraws = Random.Draws();
  const game::Match dealt = game::SetUp(Game.Map, start1, start2, Random);
  GameRecord.Reset(dealt);
  ResetTurnReport();
  ShowMatch(dealt);

  // A start outside the map (left by a failed load over an edited map) places nobody.
  const bool place1 = InsideMap(Game.Start1X, Game.Start1Y);
  const bool place2 = InsideMap(Game.Start2X, Game.Start2Y);
  for (auto& row : Game.Resources)
    for (auto& r : row) r = 0;
  // Each total is read back from its start cell, as placed above.
  auto total = [&](uint16_t x, uint16_t y) {
    const TCell& c = Game.Map[x][y];
    Game.Resources[c.Element][c.Owner] = 10;
  };
  if (place1) total(Game.Start1X, Game.Start1Y);
  if (place2) total(Game.Start2X, Game.Start2Y);

  SchlangenTimer1.SetEnabled(true);
  Game.ScreenMode = 4;
}
