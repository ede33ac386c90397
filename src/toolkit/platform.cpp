#include "toolkit/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>

namespace tk {

namespace {
std::string& Override() {
  static std::string path;
  return path;
}
}  // namespace

std::string ProgramPath() {
  if (!Override().empty()) return Override();
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, size_t(n));
}

void OverrideProgramPath(const std::string& path) { Override() = path; }

bool FileExists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint64_t WallClockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace tk
