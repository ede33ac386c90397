#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "toolkit/fonts.h"
#include "toolkit/platform.h"

// Every test runs in the game folder, as the game does, with the program
// placed there so that its levels are found.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Saved games (the autosave on leaving a game included) go to a folder of
  // this run, never to the user's own.
  std::string data = ::testing::TempDir() + "kessarine_data_XXXXXX";
  if (!mkdtemp(data.data())) return 1;
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  if (chdir(KESSARINE_GAME_DIR) != 0) return 1;
  tk::OverrideProgramPath(std::string(KESSARINE_GAME_DIR) + "/kessarine");
  const int status = RUN_ALL_TESTS();
  // Tests that draw text without a main window leave fonts open in the toolkit's cache.
  tk::CloseAllFonts();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return status;
}
