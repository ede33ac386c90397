/*
 * Answers questions about the program's path and about files through Linux system calls, with one
 * process-wide override for the path.
 */
#include "toolkit/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>

namespace tk {

namespace {
// A local static is built on first use, so even another file's static initializer may call this.
std::string& Override() {
  static std::string path;
  return path;
}
}  // namespace

std::string ProgramPath() {
  if (!Override().empty()) return Override();
  char buffer[PATH_MAX];
  // readlink adds no terminator; the returned length marks the end.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, size_t(n));
}

void OverrideProgramPath(const std::string& path) {
  Override() = path;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool NameExists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

int OpenRegularFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info {};
  // Asks the open descriptor, not the path, which could name another file by now.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    // Set after close, which may change errno itself.
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

uint64_t WallClockSeed() {
  return uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace tk
