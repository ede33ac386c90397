// Where the game's files live: the data it ships (pictures, music, font,
// levels) and the user's own settings, levels and saved games.
#pragma once
#include <string>

namespace paths {

// The name of the game's folders under the user's XDG folders and <prefix>/share.
inline constexpr const char* kAppFolder = "brovak-kessarine";

// The folder holding the shipped pictures, music, font and levels, ending in
// '/': the executable's own folder (a build folder) or, for an installed game,
// <prefix>/share/brovak-kessarine beside <prefix>/bin. Never the current folder.
std::string DataDir(const std::string& programPath);
// The same for the running program.
std::string DataDir();
// The catalogues of the languages: locale/ in a build's game folder, share/locale when installed.
std::string LocaleDir(const std::string& dataDir);

// $XDG_CONFIG_HOME/brovak-kessarine (default ~/.config/brovak-kessarine).
std::string ConfigDir();
std::string SettingsFile();
// $XDG_DATA_HOME/brovak-kessarine (default ~/.local/share/brovak-kessarine),
// with the user's levels and saved games below it.
std::string UserDataDir();
std::string UserLevelDir();
std::string SavesDir();

// Makes `folder` and any missing parents (private to the user, as XDG asks);
// true when it exists afterwards.
bool MakeFolder(const std::string& folder);
// Whether new files can be made in `folder` (false for a read-only disk too).
bool Writable(const std::string& folder);

}  // namespace paths
