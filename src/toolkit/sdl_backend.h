// The real window: borderless fullscreen on the desktop, the game's frame
// scaled to fit with letterboxing.
#pragma once
#include <cstdint>

#include "toolkit/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace tk {

// The virtual-key code of an SDL key (letters by their capital, main-row
// digits 48..57, keypad digits 96..105); 0 for keys the game has no code for.
uint16_t VirtualKeyFromSdl(int32_t sdlKey);

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const char* title);
  ~SdlBackend() override;
  Millis Now() override;
  bool VirtualClock() const override { return false; }
  bool WaitEvent(Event& event, Millis deadline) override;
  Point ScreenSize() override { return screen_; }
  bool ChangeDisplayMode(int width, int height) override;
  void Present(SDL_Surface* frame) override;
  std::string ClipboardText() override;

 private:
  bool Translate(const void* sdlEvent, Event& event);
  Point Clamp(int x, int y) const;
  // Shows the last presented frame again.
  void Repaint();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Point textureSize_;
  Point screen_;
  bool shown_ = false;
};

}  // namespace tk
