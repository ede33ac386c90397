#include "toolkit/regular_file.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "toolkit/platform.h"

namespace tk {

SDL_RWops* OpenRegularFileRW(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return nullptr;
  }
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
  if (!stream) std::fclose(file);
  return stream;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  char buffer[16384];
  bool ok = true;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (out.size() + size_t(n) > maxBytes) {
      ok = false;
      break;
    }
    out.append(buffer, size_t(n));
  }
  close(fd);
  if (!ok) out.clear();
  return ok;
}

}  // namespace tk
