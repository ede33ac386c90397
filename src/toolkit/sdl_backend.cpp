#include "toolkit/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "i18n/tr.h"
#include "toolkit/pixel_format.h"

namespace tk {

uint16_t VirtualKeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return uint16_t('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return uint16_t('0' + (key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return uint16_t(vk::Numpad0 + 1 + (key - SDLK_KP_1));
  if (key >= SDLK_F1 && key <= SDLK_F12) return uint16_t(vk::F1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_KP_0:
      return vk::Numpad0;
    case SDLK_ESCAPE:
      return vk::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return vk::Return;
    case SDLK_BACKSPACE:
      return vk::Back;
    case SDLK_TAB:
      return vk::Tab;
    case SDLK_SPACE:
      return vk::Space;
    case SDLK_LEFT:
      return vk::Left;
    case SDLK_RIGHT:
      return vk::Right;
    case SDLK_UP:
      return vk::Up;
    case SDLK_DOWN:
      return vk::Down;
    case SDLK_PAGEUP:
      return vk::Prior;
    case SDLK_PAGEDOWN:
      return vk::Next;
    case SDLK_HOME:
      return vk::Home;
    case SDLK_END:
      return vk::End;
    case SDLK_DELETE:
      return vk::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
      return vk::Menu;
    case SDLK_KP_PLUS:
      return vk::Add;
    case SDLK_KP_MINUS:
      return vk::Subtract;
    case SDLK_PLUS:
    case SDLK_EQUALS:  // the plus key's own, unshifted
      return vk::OemPlus;
    case SDLK_MINUS:
      return vk::OemMinus;
    default:
      return 0;
  }
}

namespace {

// The modifiers as they were when the event happened: a quick Ctrl+S arrives
// as one batch, by whose handling Ctrl is already up again.
ShiftState Modifiers(Uint16 mod = Uint16(SDL_GetModState())) {
  ShiftState s;
  s.Shift = mod & KMOD_SHIFT;
  s.Ctrl = mod & KMOD_CTRL;
  s.Alt = mod & KMOD_ALT;
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  s.Left = buttons & SDL_BUTTON_LMASK;
  s.Right = buttons & SDL_BUTTON_RMASK;
  s.Middle = buttons & SDL_BUTTON_MMASK;
  return s;
}

// Whether an OpenGL renderer runs on a software rasterizer (no graphics card).
bool RasterizesInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned int);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!glGetString) return false;
  const unsigned char* name = glGetString(0x1F01);  // GL_RENDERER
  if (!name) return false;
  const std::string renderer_name(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (renderer_name.find(soft) != std::string::npos) return true;
  }
  return false;
}

// Whether an X server can hand OpenGL to a graphics card at all: only with
// direct rendering (DRI2, DRI3) or a vendor's own GLX. Without them (Xvfb, a
// remote display) OpenGL is drawn by the CPU, and merely asking which
// rasterizer it uses loads the whole OpenGL stack (some 60 MiB). True when
// the display is not X11 or cannot be asked: then the renderer itself is asked.
bool MayHaveGraphicsCard(SDL_Window* window) {
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return true;
  // SDL loads Xlib at run time; so does this, to add no link dependency.
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return true;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = !query;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (query && query(wm.info.x11.display, extension, &opcode, &event, &error)) direct = true;
  }
  SDL_UnloadObject(xlib);
  return direct;
}

// Window events after which the window's contents must be drawn again: a
// frame is presented only when it changed, so nobody else will.
bool Uncovered(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      return true;
    default:
      return false;
  }
}

// Whether the driver SDL picked shows nothing, though nobody asked for it in SDL_VIDEODRIVER (which may
// name several drivers, separated by commas).
bool FellBackToInvisibleDriver() {
  const char* current = SDL_GetCurrentVideoDriver();
  if (!current || (std::strcmp(current, "offscreen") != 0 && std::strcmp(current, "dummy") != 0))
    return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string list = asked ? asked : "";
  for (size_t from = 0; from <= list.size();) {
    const size_t comma = std::min(list.find(',', from), list.size());
    if (SDL_strcasecmp(list.substr(from, comma - from).c_str(), current) == 0) return false;
    from = comma + 1;
  }
  return true;
}

// The smallest window: the frame at about three quarters of its size.
constexpr Point kMinimumWindow{800, 600};

}  // namespace

SdlBackend::SdlBackend(const char* title) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    throw Error(std::string(Tr("The window system cannot be started: ")) + SDL_GetError());
  }
  if (FellBackToInvisibleDriver()) {
    // Mended: without a display SDL would run the game in a window nobody can see; say so and stop.
    SDL_Quit();
    const char* display = SDL_getenv("DISPLAY");
    throw Error(display && *display
                    ? i18n::Format(Tr("The display \"%s\" cannot be opened: the game needs a screen to show "
                                      "its window."),
                                   display)
                    : std::string(Tr("No display: DISPLAY is not set, and the game needs a screen to "
                                     "show its window.")));
  }
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    screen_ = Point{desktop.w, desktop.h};
  } else {
    screen_ = Point{1024, 768};
  }
  window_ = SDL_CreateWindow(
      title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, screen_.X, screen_.Y,
      SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) throw Error(i18n::Format(Tr("The window cannot be created: %s"), SDL_GetError()));
  // OpenGL drawn by the CPU costs far more than SDL's own software renderer,
  // so OpenGL is only tried where a graphics card may draw it.
  const bool chosenByUser = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (chosenByUser || MayHaveGraphicsCard(window_)) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && !chosenByUser && RasterizesInSoftware(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) {
    // The window's own surface must not go through OpenGL either.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) throw Error(i18n::Format(Tr("The window cannot be drawn: %s"), SDL_GetError()));
  // A window smaller than this shrinks the frame past reading.
  SDL_SetWindowMinimumSize(window_, kMinimumWindow.X, kMinimumWindow.Y);
  SDL_StartTextInput();
  // A game without controllers still runs.
  pads_.Start();
}

SdlBackend::~SdlBackend() {
  pads_.Stop();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

Millis SdlBackend::Now() {
  return SDL_GetTicks64();
}

bool SdlBackend::ChangeDisplayMode(int width, int height) {
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
  // The monitor keeps its mode: the frame is scaled to the desktop instead.
  SDL_RenderSetLogicalSize(renderer_, width, height);
  screen_ = Point{width, height};
  return true;
}

void SdlBackend::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (on) {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    // Cover the desktop first: without a window manager to honour the
    // full-screen state, the window would otherwise keep its size.
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desktop) == 0) {
      SDL_SetWindowPosition(window_, desktop.x, desktop.y);
      SDL_SetWindowSize(window_, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    // The frame's own size, or the largest that fits the desktop's working area.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int w = std::min(1024, usable.w), h = std::min(768, usable.h);
    SDL_SetWindowSize(window_, std::max(w, 320), std::max(h, 240));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  Redraw();
}

void SdlBackend::SetSharpScaling(bool on) {
  sharp_ = on;
  if (texture_) SDL_SetTextureScaleMode(texture_, on ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  Redraw();
}

void SdlBackend::Redraw() {
  if (!texture_) return;
  // Whole factors only where the window holds the frame at least once: a
  // smaller window scales it down as before.
  int w = 0, h = 0, lw = 0, lh = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  const int integer = sharp_ && lw > 0 && w >= lw && h >= lh;
  if (integer != integerScale_) {
    SDL_RenderSetIntegerScale(renderer_, integer ? SDL_TRUE : SDL_FALSE);
    integerScale_ = integer;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

Point SdlBackend::Clamp(int x, int y) const {
  return Point{std::clamp(x, 0, screen_.X - 1), std::clamp(y, 0, screen_.Y - 1)};
}

bool SdlBackend::Translate(const void* raw, Event& event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
  event = Event{};
  switch (e.type) {
    case SDL_QUIT:
      event.Type = Event::Kind::Quit;
      return true;
    case SDL_MOUSEMOTION: {
      event.Type = Event::Kind::MouseMove;
      Point p = Clamp(e.motion.x, e.motion.y);
      event.X = p.X;
      event.Y = p.Y;
      event.Shift = Modifiers();
      // The buttons as they were when the pointer moved, not when the event is read.
      event.Shift.Left = e.motion.state & SDL_BUTTON_LMASK;
      event.Shift.Right = e.motion.state & SDL_BUTTON_RMASK;
      event.Shift.Middle = e.motion.state & SDL_BUTTON_MMASK;
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      event.Type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::MouseDown : Event::Kind::MouseUp;
      Point p = Clamp(e.button.x, e.button.y);
      event.X = p.X;
      event.Y = p.Y;
      event.Clicks = e.button.clicks;
      event.Shift = Modifiers();
      if (e.button.button == SDL_BUTTON_LEFT)
        event.Button = MouseButton::Left;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        event.Button = MouseButton::Right;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        event.Button = MouseButton::Middle;
      else
        return false;
      return true;
    }
    case SDL_MOUSEWHEEL:
      event.Type = Event::Kind::MouseWheel;
      event.WheelDelta = e.wheel.y;
      return e.wheel.y != 0;
    case SDL_KEYDOWN:
      event.Type = Event::Kind::KeyDown;
      event.Key = VirtualKeyFromSdl(e.key.keysym.sym);
      event.Shift = Modifiers(e.key.keysym.mod);
      return event.Key != 0;
    case SDL_TEXTINPUT:
      event.Type = Event::Kind::TextInput;
      event.Text = e.text.text;
      return true;
    case SDL_WINDOWEVENT:
      // A resized or uncovered window shows the last frame again (WaitEvent), letterboxed anew.
      return false;
    default:
      return pads_.Translate(e, event);
  }
}

bool SdlBackend::WaitEvent(Event& event, Millis deadline) {
  for (;;) {
    const Millis now = Now();
    const Millis wait = deadline > now ? deadline - now : 0;
    SDL_Event e;
    const int got =
        wait == 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, int(std::min<Millis>(wait, INT_MAX)));
    if (!got) return false;
    if (e.type == SDL_WINDOWEVENT && Uncovered(e.window.event)) Redraw();
    if (Translate(&e, event)) return true;
  }
}

std::string SdlBackend::ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text);
  SDL_free(text);
  return out;
}

void SdlBackend::SetClipboardText(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void SdlBackend::Present(SDL_Surface* frame) {
  if (!texture_ || textureSize_.X != frame->w || textureSize_.Y != frame->h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, frame->w, frame->h);
    textureSize_ = Point{frame->w, frame->h};
    if (texture_) SDL_SetTextureScaleMode(texture_, sharp_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }
  if (!texture_) return;
  SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
  Redraw();
  if (!shown_) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
  }
}

}  // namespace tk
