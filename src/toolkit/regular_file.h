// Files the toolkit hands to SDL and its libraries, opened so that nothing but a regular file gets through.
#pragma once
#include <cstddef>
#include <string>

struct SDL_RWops;

namespace tk {

// A stream over the regular file `path`, opened without blocking (a FIFO or a device named like an asset
// cannot hang start-up); null when the file is missing or not a regular file. Closing the stream closes
// the file.
SDL_RWops* OpenRegularFileRW(const std::string& path);

}  // namespace tk
