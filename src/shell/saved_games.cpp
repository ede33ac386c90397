// Saving and resuming games: the rules core writes and checks the record, the
// window reads and writes files and shows what happened.
#include <cstdio>

#include "game/saved_game.h"
#include "map/level_io.h"
#include "shell/form.h"
#include "shell/paths.h"
#include "toolkit/platform.h"

bool TForm1::SaveGame(const std::string& FileName) {
  const std::string text = game::WriteSavedGame(SavedFromGame());
  return level::WriteFileAtomically(
      FileName, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

game::SavedGame TForm1::SavedFromGame() const {
  game::SavedGame saved;
  saved.LevelName = GameLevelName;
  const TCellPos start1{Game.Start1X, Game.Start1Y}, start2{Game.Start2X, Game.Start2Y};
  saved.LevelBytes = level::EncodeLevel(game::LevelOf(GameRecord.SetUp(), start1, start2));
  saved.Seed = GameSeed;
  saved.Draws = GameDraws;
  saved.Record = GameRecord;
  return saved;
}

void TForm1::SaveGameAs() {
  paths::MakeFolder(paths::SavesDir());
  SaveGameDialog.InitialDir = paths::SavesDir();
  if (!SaveGameDialog.Execute()) return;
  if (tk::FileExists(SaveGameDialog.FileName) &&
      Ask(texts::kGameOverwrite, texts::kContinue, tk::Buttons::YesNo) != tk::ModalResult::Yes) {
    return;
  }
  if (!SaveGame(SaveGameDialog.FileName)) Ask(texts::kGameSaveFailed, texts::kError, tk::Buttons::Ok);
}

void TForm1::AutoSave(bool quiet) {
  const std::string path = paths::SavesDir() + "/" + texts::kAutosaveFile;
  if (paths::MakeFolder(paths::SavesDir()) && SaveGame(path)) return;
  if (quiet) {
    std::fprintf(stderr, "%s %s\n", texts::kGameSaveFailed, path.c_str());
  } else {
    Ask(texts::kGameSaveFailed, texts::kError, tk::Buttons::Ok);
  }
}

void TForm1::FormClose() {
  if (InGame()) AutoSave(true);
}

bool TForm1::LoadGame(const std::string& FileName) {
  // Everything is read, checked and replayed before anything changes.
  game::SavedGame saved;
  game::Match current;
  if (game::ReadSavedGameFile(FileName, saved, current) != game::LoadError::None) {
    Ask(texts::kGameLoadFailed, texts::kError, tk::Buttons::Ok);
    return false;
  }
  ResumeGame(std::move(saved), current);
  return true;
}

void TForm1::ResumeGame(game::SavedGame saved, const game::Match& current) {
  level::LevelData data;
  level::DecodeLevel(saved.LevelBytes, data);  // checked by the reader
  UseLevel(data, current.Board);
  GameLevelName = saved.LevelName;
  GameSeed = saved.Seed;
  GameDraws = saved.Draws;
  GameRecord = std::move(saved.Record);
  ResetTurnReport();
  ShowMatch(current);

  Game.WarnPhase = 0;
  for (int p = 1; p <= 2; ++p) Game.SnakeAnim[p] = TSnakeAnim{0, 0, +1};
  Game.SnakeAnim[Game.CurrentPlayer].Kind = 1;
  Game.Selected = false;
  PfeilTimer.SetEnabled(false);
  ResBerechnen();
  SchlangenTimer1.SetEnabled(true);
  Game.ScreenMode = 4;
  for (auto& c : Computers) c.reset();
  if (current.Over) {
    Gewonnen(current.Winner);
  } else {
    StartComputerTurn();
  }
}
