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

const std::string& Scratch() {
  return fuzz::RunScratchFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Scratch() + "/settings.ini";
  fuzz::WriteScratchFile(path, data, size);
  const TSettings s = LoadSettings(path);
  if (s.Volume < 0 || s.Volume > TSettings::kMaxVolume) Broken("a volume out of range");
  for (const PlayerKind p : s.Players)
    if (!ParsePlayerKind(PlayerKindName(p))) Broken("a player kind with no name");
  const std::string text = FormatSettings(s);
  fuzz::WriteScratchFile(path, text.data(), text.size());
  if (!(LoadSettings(path) == s)) Broken("the settings written back read otherwise");
  return 0;
}
