#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/fonts.h"
#include "toolkit/platform.h"

// Every test runs in the game folder, as the game does, with the program
// placed there so that its levels are found. Everything a test writes goes to
// one scratch folder of the run: the temporary folder as the tests see it
// (TMPDIR and gtest's TempDir point into it), and the user's settings, levels
// and saved games, never the tester's own. It is removed when the run passed
// and kept, named on standard error, when it failed.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string scratch = (std::filesystem::path(::testing::TempDir()) / "kessarine_tests.XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  // Others may pass through (a test saves as the user nobody into a folder of its own here).
  chmod(scratch.c_str(), 0711);
  const std::string temp = scratch + "/tmp";
  std::filesystem::create_directory(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  setenv("TEST_TMPDIR", temp.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (chdir(KESSARINE_GAME_DIR) != 0) return 1;
  tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
  const int status = RUN_ALL_TESTS();
  // Tests that draw text without a main window leave fonts open in the toolkit's cache.
  tk::CloseAllFonts();
  if (status == 0) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  } else {
    std::fprintf(stderr, "kept for inspection: %s\n", scratch.c_str());
  }
  return status;
}
