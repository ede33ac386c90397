// Any bytes as levels.ini, the names and ideas beside a folder's levels, read
// for the open dialog's preview. Reading never hangs or fails, and the level
// beside it is still previewed as the level it is.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "map/level_codec.h"
#include "render/overlays.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "levels_ini_fuzzer: %s\n", what);
  std::abort();
}

// A scratch folder with one small level, "a.gjl".
const std::string& Scratch() {
  static const std::string folder = [] {
    const std::string f = fuzz::RunScratchFolder();
    level::LevelData l;
    l.MaxX = 4;
    l.MaxY = 3;
    l.Terrain.assign(20, 2);
    l.Start2X = 4;
    l.Start2Y = 3;
    const std::vector<uint8_t> bytes = level::EncodeLevel(l);
    fuzz::WriteScratchFile(f + "/a.gjl", bytes.data(), bytes.size());
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile(Scratch() + "/levels.ini", data, size);
  const LevelInfo info = ReadLevelInfo(Scratch() + "/a.gjl");
  if (!info.IsLevel || info.TooLarge || info.Level.MaxX != 4 || info.Level.MaxY != 3)
    Broken("the level beside levels.ini no longer previews as itself");
  const LevelPreviewText text = PreviewTextOf(info);
  if (text.Size != "Size: 5 x 4") Broken("the preview's size changed");
  return 0;
}
