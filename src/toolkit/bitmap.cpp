#include "toolkit/bitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>

#include "toolkit/fonts.h"
#include "toolkit/pixel_format.h"

namespace tk {

namespace {

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.Left, r.Top, r.Width(), r.Height()};
}

Uint32 MapColor(SDL_Surface* s, Color c) {
  return SDL_MapRGB(s->format, c.R, c.G, c.B);
}

// Rendered strings are kept: the map view draws the same few numbers every frame.
class TextCache {
 public:
  SDL_Surface* Get(_TTF_Font* font, const std::string& text, Color colour) {
    Key key{font, text, (uint32_t(colour.R) << 16) | (uint32_t(colour.G) << 8) | colour.B};
    auto it = index_.find(key);
    if (it != index_.end()) {
      order_.splice(order_.begin(), order_, it->second);
      return it->second->surface;
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{colour.R, colour.G, colour.B, 255});
    if (!rendered) return nullptr;
    order_.push_front(Entry{key, rendered});
    index_[key] = order_.begin();
    if (order_.size() > kCapacity) {
      SDL_FreeSurface(order_.back().surface);
      index_.erase(order_.back().key);
      order_.pop_back();
    }
    return rendered;
  }
  void Clear() {
    for (auto& e : order_) SDL_FreeSurface(e.surface);
    order_.clear();
    index_.clear();
  }
  ~TextCache() { Clear(); }

 private:
  struct Key {
    _TTF_Font* font;
    std::string text;
    uint32_t colour;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.text) ^ (std::hash<void*>()(k.font) << 1) ^ (k.colour * 2654435761u);
    }
  };
  struct Entry {
    Key key;
    SDL_Surface* surface;
  };
  static constexpr size_t kCapacity = 2048;
  std::list<Entry> order_;
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
};

TextCache& Cache() {
  static TextCache cache;
  return cache;
}

// Large surfaces (backgrounds, tutorial pages, frame buffers) get their pixels
// on a 2 MiB boundary with transparent huge pages asked for: on a virtual
// machine, touching tens of megabytes 4 KiB page by page is most of start-up.
// Only whole huge pages are asked for, so the tail costs no extra memory.
constexpr size_t kHugePage = size_t(2) << 20;
int ownPixels;  // its address in SDL_Surface::userdata marks pixels allocated here

SDL_Surface* NewFrameSurface(int width, int height, bool zeroed) {
  const size_t pitch = size_t(width > 0 ? width : 0) * 4;
  const size_t bytes = pitch * size_t(height > 0 ? height : 0);
  void* pixels = nullptr;
  if (bytes < kHugePage || pitch > size_t(INT32_MAX) || posix_memalign(&pixels, kHugePage, bytes) != 0) {
    return CreateFrameSurface(width, height);  // zeroed by SDL
  }
  madvise(pixels, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
  if (zeroed) std::memset(pixels, 0, bytes);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch), kPixelFormat);
  if (!surface) {
    std::free(pixels);
    return nullptr;
  }
  surface->userdata = &ownPixels;
  return surface;
}

void FreeFrameSurface(SDL_Surface* surface) {
  if (!surface) return;
  void* own = surface->userdata == &ownPixels ? surface->pixels : nullptr;
  SDL_FreeSurface(surface);
  std::free(own);
}

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// Every shipped picture is an uncompressed 24-bit file, and loading them is
// most of start-up. Read in one go and expanded row by row straight into the
// frame format, a file skips SDL's intermediate surface and generic converter.
// Anything else, or anything short or odd, returns null and goes through SDL.
SDL_Surface* LoadPlain24BitBmp(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  std::unique_ptr<uint8_t[]> bytes;  // uninitialised: every byte is read over
  size_t size = 0;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end > 54 && end < (256L << 20) && std::fseek(file, 0, SEEK_SET) == 0) {
      size = size_t(end);
      bytes.reset(new uint8_t[size + 1]);  // +1: the last pixel is read as four bytes
      bytes[size] = 0;
      if (std::fread(bytes.get(), 1, size, file) != size) size = 0;
    }
  }
  std::fclose(file);
  if (size <= 54 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
  const uint8_t* h = bytes.get();
  const uint32_t offset = Le32(h + 10);
  const int32_t width = int32_t(Le32(h + 18));
  const int32_t height = int32_t(Le32(h + 22));
  if (Le32(h + 14) < 40 || Le16(h + 26) != 1 || Le16(h + 28) != 24 || Le32(h + 30) != 0) return nullptr;
  if (width <= 0 || width > 16384 || height == 0 || height < -16384 || height > 16384) return nullptr;
  const int rows = height < 0 ? -height : height;
  const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
  if (offset < 54 || offset > size || (size - offset) / rowBytes < size_t(rows)) return nullptr;
  SDL_Surface* surface = NewFrameSurface(width, rows, false);  // every pixel is written below
  if (!surface) return nullptr;
  for (int y = 0; y < rows; ++y) {
    // Rows are stored bottom-up, unless the height is negative.
    const uint8_t* src = h + offset + rowBytes * size_t(height > 0 ? rows - 1 - y : y);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            size_t(y) * size_t(surface->pitch));
    for (int x = 0; x < width; ++x, src += 3) {
      uint32_t bgr;  // blue, green, red and one byte of the next pixel, little-endian
      std::memcpy(&bgr, src, 4);
      dst[x] = bgr & 0x00FFFFFFu;
    }
  }
  return surface;
}

}  // namespace

void ClearTextCache() {
  Cache().Clear();
}

// ---- Canvas ----

void Canvas::FillRect(const Rect& r) {
  if (!target_) return;
  SDL_Rect rect = ToSdl(r);
  SDL_FillRect(target_, &rect, MapColor(target_, Brush.Colour));
}

void Canvas::CopyRect(int x, int y, const Canvas& source, const Rect& src) {
  if (!target_ || !source.target_) return;
  SDL_Rect s = ToSdl(src);
  SDL_Rect d{x, y, s.w, s.h};
  // A plain copy must ignore any colour key of the source.
  Uint32 key = 0;
  bool keyed = SDL_GetColorKey(source.target_, &key) == 0;
  if (keyed) SDL_SetColorKey(source.target_, SDL_FALSE, key);
  SDL_BlitSurface(source.target_, &s, target_, &d);
  if (keyed) SDL_SetColorKey(source.target_, SDL_TRUE | SDL_RLEACCEL, key);
}

void Canvas::Draw(int x, int y, const Bitmap& picture) {
  if (!target_ || picture.Empty()) return;
  SDL_Rect d{x, y, 0, 0};
  SDL_BlitSurface(picture.Surface(), nullptr, target_, &d);
}

void Canvas::DrawBlended(int x, int y, const Bitmap& picture, uint8_t alpha) {
  if (!target_ || picture.Empty() || alpha == 0) return;
  SDL_Surface* source = picture.Surface();
  SDL_SetSurfaceAlphaMod(source, alpha);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_Rect d{x, y, 0, 0};
  SDL_BlitSurface(source, nullptr, target_, &d);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceAlphaMod(source, 255);
}

void Canvas::TextOut(int x, int y, const std::string& text) {
  if (!target_ || text.empty()) return;
  _TTF_Font* font = OpenFace(Font.Name, Font.Size);
  if (!font) return;
  SDL_Surface* glyphs = Cache().Get(font, text, Font.Colour);
  if (!glyphs) return;
  if (Brush.Style == BrushStyle::Solid) FillRect(Rect{x, y, x + glyphs->w, y + glyphs->h});
  SDL_Rect d{x, y, 0, 0};
  SDL_BlitSurface(glyphs, nullptr, target_, &d);
}

int Canvas::TextWidth(const std::string& text) {
  _TTF_Font* font = OpenFace(Font.Name, Font.Size);
  int w = 0, h = 0;
  if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int Canvas::TextHeight(const std::string& text) {
  _TTF_Font* font = OpenFace(Font.Name, Font.Size);
  if (!font) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.empty() ? " " : text.c_str(), &w, &h) != 0) return TTF_FontHeight(font);
  return h;
}

Color Canvas::Pixel(int x, int y) const {
  if (!target_ || x < 0 || y < 0 || x >= target_->w || y >= target_->h) return clBlack;
  // A keyed picture that has been drawn is RLE-encoded: locking decodes it.
  const bool lock = SDL_MUSTLOCK(target_);
  if (lock && SDL_LockSurface(target_) != 0) return clBlack;
  const auto* row = static_cast<const uint8_t*>(target_->pixels) + y * target_->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * target_->format->BytesPerPixel, target_->format->BytesPerPixel);
  if (lock) SDL_UnlockSurface(target_);
  Color c;
  SDL_GetRGB(value, target_->format, &c.R, &c.G, &c.B);
  return c;
}

// ---- Bitmap ----

Bitmap::Bitmap() = default;

Bitmap::~Bitmap() {
  FreeFrameSurface(surface_);
}

void Bitmap::LoadFromFile(const std::string& path) {
  SDL_Surface* converted = LoadPlain24BitBmp(path);
  if (!converted) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) throw Error("Cannot open file \"" + path + "\".");
    SDL_Surface* loaded = SDL_LoadBMP_RW(file, 1);
    if (!loaded) throw Error("The picture \"" + path + "\" is damaged or not a bitmap.");
    converted = SDL_ConvertSurfaceFormat(loaded, kPixelFormat, 0);
    SDL_FreeSurface(loaded);
    if (!converted) throw Error("The picture \"" + path + "\" could not be converted.");
  }
  FreeFrameSurface(surface_);
  surface_ = converted;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  if (transparent_) SetTransparent(true);
}

void Bitmap::SetSize(int width, int height) {
  FreeFrameSurface(surface_);
  surface_ = NewFrameSurface(width, height, true);
  if (!surface_) throw Error(std::string("Cannot create a picture: ") + SDL_GetError());
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
}

void Bitmap::SetTransparent(bool on, Color key) {
  transparent_ = on;
  if (!surface_) return;
  SDL_SetColorKey(surface_, on ? (SDL_TRUE | SDL_RLEACCEL) : SDL_FALSE, MapColor(surface_, key));
}

int Bitmap::Width() const {
  return surface_ ? surface_->w : 0;
}
int Bitmap::Height() const {
  return surface_ ? surface_->h : 0;
}

bool Bitmap::SaveToFile(const std::string& path) const {
  return SaveFrame(surface_, path);
}

bool SaveFrame(SDL_Surface* surface_, const std::string& path) {
  if (!surface_) return false;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_BGR24, 0);
  if (!rgb) return false;
  bool ok = SDL_SaveBMP(rgb, path.c_str()) == 0;
  SDL_FreeSurface(rgb);
  return ok;
}

}  // namespace tk
