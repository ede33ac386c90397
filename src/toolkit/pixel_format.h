// The one pixel format every surface of the game uses.
#pragma once
#include <SDL.h>

namespace tk {
inline constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_RGB888;  // 32-bit XRGB

inline SDL_Surface* CreateFrameSurface(int w, int h) {
  return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kPixelFormat);
}
}  // namespace tk
