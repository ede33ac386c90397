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

void Write(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Broken("cannot write the scratch file");
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// A scratch folder with one small level, "a.gjl".
const std::string& Scratch() {
  static const std::string folder = [] {
    std::string f = fuzz::ScratchFolder();
    // A copy that outlives the statics: the folder goes after them, at exit.
    static const std::string* const gone = new std::string(f);
    std::atexit([] { std::filesystem::remove_all(*gone); });
    level::LevelData l;
    l.MaxX = 4;
    l.MaxY = 3;
    l.Terrain.assign(20, 2);
    l.Start2X = 4;
    l.Start2Y = 3;
    const std::vector<uint8_t> bytes = level::EncodeLevel(l);
    Write(f + "/a.gjl", bytes.data(), bytes.size());
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Write(Scratch() + "/levels.ini", data, size);
  const LevelInfo info = ReadLevelInfo(Scratch() + "/a.gjl");
  if (!info.IsLevel || info.TooLarge || info.Level.MaxX != 4 || info.Level.MaxY != 3)
    Broken("the level beside levels.ini no longer previews as itself");
  const LevelPreviewText text = PreviewTextOf(info);
  if (text.Size != "Size: 5 x 4") Broken("the preview's size changed");
  return 0;
}
