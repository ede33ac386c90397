/*
 * Chooses the data folder by looking for its Grafik subfolder.
 */
#include "shell/data_dir.h"

#include <filesystem>

std::string FindDataDir(const std::string& programPath) {
  namespace fs = std::filesystem;
  const fs::path own = fs::path(programPath).parent_path();
  // With an error code passed, a failed check counts as "not there" instead of throwing, and the
  // search goes on.
  std::error_code ec;
  if (fs::is_directory(own / "Grafik", ec)) return own.string();
  const fs::path shared = (own.parent_path() / "share" / "brovak-kessarine").lexically_normal();
  if (fs::is_directory(shared / "Grafik", ec)) return shared.string();
  return own.string();
}
