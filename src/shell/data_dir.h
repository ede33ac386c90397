// Where the shipped pictures, music, font and levels are.
#pragma once
#include <string>

// The executable's own folder when it holds them (a build folder), else
// <prefix>/share/brovak-kessarine beside <prefix>/bin (an installed game);
// the executable's folder when neither does. No trailing '/'.
std::string FindDataDir(const std::string& programPath);
