// Where the player's saved games live: $XDG_DATA_HOME/brovak-kessarine/saves,
// by default ~/.local/share/brovak-kessarine/saves. The game folder itself may
// be read-only.
#pragma once
#include <string>

// The folder's path (not made).
std::string SavedGamesFolder();
// Makes the folder when it is missing; false when it cannot be made.
bool MakeSavedGamesFolder();
