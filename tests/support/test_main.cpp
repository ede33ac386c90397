#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/fonts.h"
#include "toolkit/platform.h"

// Every test runs in the game folder, as the game does, with the program
// placed there so that its levels are found. The user's settings, levels and
// saved games go to a scratch folder of the run, never to the tester's own.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string scratch = (std::filesystem::path(::testing::TempDir()) / "kessarine_home.XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").c_str(), 1);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (chdir(KESSARINE_GAME_DIR) != 0) return 1;
  tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
  const int status = RUN_ALL_TESTS();
  // Tests that draw text without a main window leave fonts open in the toolkit's cache.
  tk::CloseAllFonts();
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return status;
}
