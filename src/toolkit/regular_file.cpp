/*
 * Wraps the descriptor from OpenRegularFile in a C file and then in an SDL stream; a failure
 * closes whichever owns the descriptor by then.
 */
#include "toolkit/regular_file.h"

#include <SDL.h>
#include <unistd.h>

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

}  // namespace tk
