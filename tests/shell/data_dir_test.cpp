/*
 * Checks FindDataDir on a temporary tree of folders: the program's own folder is the answer when
 * Grafik lies in it, or else the share folder next to bin if that has Grafik.
 */
#include "shell/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The data folder from a build folder and from an install prefix.
TEST(DataDir, FoundBesideTheProgramOrInTheInstalledShareFolder) {
  const fs::path root = fs::path(testing::TempDir()) / ("data_dir_" + std::to_string(getpid()));
  fs::create_directories(root / "build/game/Grafik");
  fs::create_directories(root / "usr/bin");
  fs::create_directories(root / "usr/share/brovak-kessarine/Grafik");
  fs::create_directories(root / "bare/bin");
  struct Case {
    const char* program;
    fs::path want;
  } cases[] = {
      {"build/game/kessarine", root / "build/game"},
      {"usr/bin/brovak-kessarine", root / "usr/share/brovak-kessarine"},
      {"bare/bin/brovak-kessarine", root / "bare/bin"},  // nothing anywhere: its own folder
  };
  for (const Case& c : cases) {
    // The program files are never created, so the answer must come from the path and the folders
    // alone.
    EXPECT_EQ(FindDataDir((root / c.program).string()), c.want.string()) << c.program;
  }
  fs::remove_all(root);
}

}  // namespace
