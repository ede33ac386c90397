// Font files added for the run of the program, looked up by face name.
#pragma once
#include <string>

struct _TTF_Font;

namespace tk {

// Registers the font file's face (family) name for this run. False if the file
// cannot be read as a font; nothing is installed into the system.
bool AddFontResource(const std::string& path);
bool RemoveFontResource(const std::string& path);

// A font of `face` at `points` (96 dpi); faces that are not registered fall back
// to what fontconfig substitutes for the name. Owned by the cache; never null
// unless no font at all can be found.
_TTF_Font* OpenFace(const std::string& face, int points);

// Closes every cached font (at program end, and in tests).
void CloseAllFonts();

}  // namespace tk

namespace tk {
// Drops every rendered string kept for reuse.
void ClearTextCache();
}  // namespace tk
