// The real window: borderless fullscreen on the desktop or a resizable
// window, the game's frame scaled to fit either with letterboxing.
#pragma once
#include <cstdint>

#include "toolkit/backend.h"
#include "toolkit/gamepad.h"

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
  void SetClipboardText(const std::string& text) override;
  void SetFullscreen(bool on) override;
  void SetSharpScaling(bool on) override;

 private:
  bool Translate(const void* sdlEvent, Event& event);
  // Shows the last frame again (after the window was resized or uncovered).
  void Redraw();
  Point Clamp(int x, int y) const;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int integerScale_ = -1;  // whether the renderer scales by whole factors now (-1: not yet set)
  Point textureSize_;
  Point screen_;
  bool shown_ = false;
  Gamepads pads_;
};

}  // namespace tk
