/*
 * Turns a face name and point size into an open SDL_ttf font. Registration reads the family name
 * out of a font file and maps it to that path; opening looks in that map first and asks fontconfig
 * otherwise. Opened fonts are then shared by file and size until all are closed together, which
 * ends the life of the pointers handed out.
 */
#include "toolkit/fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "toolkit/regular_file.h"

namespace tk {

namespace {

struct FontState {
  std::map<std::string, std::string> faceToFile;   // registered for this run
  std::map<std::string, std::string> substitutes;  // fontconfig answers, asked once per name
  std::map<std::pair<std::string, int>, TTF_Font*> open;
};

FontState& State() {
  static FontState state;
  return state;
}

bool EnsureTtf() {
  // TTF_Init counts its calls, so it runs only when the library is not up yet.
  return TTF_WasInit() || TTF_Init() == 0;
}

// Mended: font files are opened only as regular files and without blocking, so a FIFO cannot hang.
TTF_Font* OpenFontFile(const std::string& path, int points) {
  SDL_RWops* stream = OpenRegularFileRW(path);
  // The 1 hands the stream to SDL_ttf, which frees it even when opening fails. At 96 dpi, 12
  // points give 16 pixels per em.
  return stream ? TTF_OpenFontDPIRW(stream, 1, points, 96, 96) : nullptr;
}

std::string FaceNameOf(const std::string& path) {
  TTF_Font* f = OpenFontFile(path, 12);
  if (!f) return {};
  const char* family = TTF_FontFaceFamilyName(f);
  std::string name = family ? family : "";
  TTF_CloseFont(f);
  return name;
}

std::string Substitute(const std::string& face) {
  auto& subs = State().substitutes;
  if (auto it = subs.find(face); it != subs.end()) return it->second;
  std::string file;
  if (FcInit()) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* found = nullptr;
    // The string found belongs to the match, so it is copied before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &found) == FcResultMatch) {
      file = reinterpret_cast<const char*>(found);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  // An empty answer is stored too, so a failed lookup is not repeated.
  subs[face] = file;
  return file;
}

}  // namespace

bool AddFontResource(const std::string& path) {
  if (!EnsureTtf()) return false;
  std::string face = FaceNameOf(path);
  if (face.empty()) return false;
  State().faceToFile[face] = path;
  return true;
}

bool RemoveFontResource(const std::string& path) {
  auto& reg = State().faceToFile;
  for (auto it = reg.begin(); it != reg.end(); ++it) {
    // Removal goes by path, not face; fonts already open stay cached.
    if (it->second == path) {
      reg.erase(it);
      return true;
    }
  }
  return false;
}

_TTF_Font* OpenFace(const std::string& face, int points) {
  if (!EnsureTtf()) return nullptr;
  auto& state = State();
  std::string file;
  if (auto it = state.faceToFile.find(face); it != state.faceToFile.end()) {
    file = it->second;
  } else {
    file = Substitute(face);
  }
  if (file.empty()) return nullptr;
  // Keyed by file rather than face: two names resolving to one file share a font.
  auto key = std::make_pair(file, points);
  if (auto it = state.open.find(key); it != state.open.end()) return it->second;
  TTF_Font* font = OpenFontFile(file, points);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_MONO);
  state.open[key] = font;
  return font;
}

void CloseAllFonts() {
  ClearTextCache();
  for (auto& [key, font] : State().open) {
    if (font) TTF_CloseFont(font);
  }
  State().open.clear();
}

}  // namespace tk
