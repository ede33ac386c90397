// Any bytes as the settings file. Reading never hangs or fails: every value read
// is one the options screen can show, and the settings written back read as the
// same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "harness.h"
#include "shell/settings.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "settings_fuzzer: %s\n", what);
  std::abort();
}

void Write(const std::string& path, const void* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Broken("cannot write the scratch file");
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

const std::string& Scratch() {
  static const std::string folder = [] {
    std::string f = fuzz::ScratchFolder();
    // A copy that outlives the statics: the folder goes after them, at exit.
    static const std::string* const gone = new std::string(f);
    std::atexit([] { std::filesystem::remove_all(*gone); });
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Scratch() + "/settings.ini";
  Write(path, data, size);
  const TSettings s = LoadSettings(path);
  if (s.Volume < 0 || s.Volume > TSettings::kMaxVolume) Broken("a volume out of range");
  for (const PlayerKind p : s.Players)
    if (!ParsePlayerKind(PlayerKindName(p))) Broken("a player kind with no name");
  const std::string text = FormatSettings(s);
  Write(path, text.data(), text.size());
  if (!(LoadSettings(path) == s)) Broken("the settings written back read otherwise");
  return 0;
}
