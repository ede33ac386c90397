/*
 * Hands the saved games folder's path and making to paths.
 */
#include "shell/saves_folder.h"

#include "shell/paths.h"

std::string SavedGamesFolder() {
  return paths::SavesDir();
}

// True also when the folder already exists.
bool MakeSavedGamesFolder() {
  return paths::MakeFolder(SavedGamesFolder());
}
