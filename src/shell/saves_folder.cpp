#include "shell/saves_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

std::string SavedGamesFolder() {
  // Only an absolute XDG_DATA_HOME counts; anything else means the default.
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      const passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.local/share";
  }
  return base + "/brovak-kessarine/saves";
}

bool MakeSavedGamesFolder() {
  std::error_code ec;
  std::filesystem::create_directories(SavedGamesFolder(), ec);
  return std::filesystem::is_directory(SavedGamesFolder(), ec);
}
