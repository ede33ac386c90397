#include "toolkit/bitmap.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "i18n/tr.h"
#include "toolkit/fonts.h"
#include "toolkit/picture_cache.h"
#include "toolkit/pixel_format.h"
#include "toolkit/platform.h"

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

// With decoded pictures kept (a program that opens window after window), the large pixel blocks of
// a closed window are kept for the next instead of being freed and touched afresh, up to a bound.
bool reuseBlocks = false;
constexpr size_t kReusedBytesMax = size_t(256) << 20;
struct Block {
  void* pixels;
  size_t bytes;
};
std::vector<Block>& FreeBlocks() {
  static auto* blocks = new std::vector<Block>;  // never destroyed: reachable to the leak checker
  return *blocks;
}
size_t freeBytes = 0;

void* TakeBlock(size_t bytes) {
  std::vector<Block>& blocks = FreeBlocks();
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].bytes != bytes) continue;
    void* pixels = blocks[i].pixels;
    blocks.erase(blocks.begin() + std::ptrdiff_t(i));
    freeBytes -= bytes;
    return pixels;
  }
  return nullptr;
}

SDL_Surface* NewFrameSurface(int width, int height, bool zeroed) {
  const size_t pitch = size_t(width > 0 ? width : 0) * 4;
  const size_t bytes = pitch * size_t(height > 0 ? height : 0);
  void* pixels = bytes >= kHugePage && pitch <= size_t(INT32_MAX) ? TakeBlock(bytes) : nullptr;
  if (!pixels) {
    if (bytes < kHugePage || pitch > size_t(INT32_MAX) || posix_memalign(&pixels, kHugePage, bytes) != 0) {
      return CreateFrameSurface(width, height);  // zeroed by SDL
    }
    madvise(pixels, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
  }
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
  const size_t bytes = size_t(surface->pitch) * size_t(surface->h);
  SDL_FreeSurface(surface);
  if (own && reuseBlocks && freeBytes + bytes <= kReusedBytesMax) {
    FreeBlocks().push_back(Block{own, bytes});
    freeBytes += bytes;
    return;
  }
  std::free(own);
}

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

// The largest picture side a file may claim when the caller expects no particular size.
constexpr int32_t kMaxSide = 16384;

// What a picture file's headers say, checked before anything is sized from them.
struct BmpHeader {
  uint32_t offset = 0;
  int32_t width = 0, height = 0;  // a negative height: rows stored top-down
  uint16_t bits = 0;
  uint32_t compression = 0;
  size_t rowBytes = 0;  // stored bytes per row, uncompressed files only
  size_t needed = 0;    // bytes of the file that hold the picture
};

// Mended: a header is checked against the file's real size and the size the caller expects before a
// single pixel is allocated, so a small file cannot claim gigabytes. Returns "" or the reason.
std::string CheckBmpHeader(const uint8_t* h, size_t got, uint64_t fileSize, Point expected, BmpHeader& out) {
  const std::string damaged = Tr("damaged or not a bitmap");
  if (got < 54 || h[0] != 'B' || h[1] != 'M' || Le32(h + 14) < 40 || Le16(h + 26) != 1) return damaged;
  out.offset = Le32(h + 10);
  out.width = int32_t(Le32(h + 18));
  out.height = int32_t(Le32(h + 22));
  out.bits = Le16(h + 28);
  out.compression = Le32(h + 30);
  const int64_t rows = out.height < 0 ? -int64_t(out.height) : out.height;
  if (expected.X > 0 && (out.width != expected.X || rows != expected.Y)) {
    return i18n::Format(Tr("not %d x %d pixels"), expected.X, expected.Y);
  }
  if (out.width <= 0 || out.width > kMaxSide || rows == 0 || rows > kMaxSide) return damaged;
  if (out.offset < 54 || out.offset > fileSize) return damaged;
  const bool rle = (out.compression == 1 && out.bits == 8) || (out.compression == 2 && out.bits == 4);
  const bool plain = out.compression == 0 || out.compression == 3;
  if (!rle && !plain) return damaged;
  if (plain) {
    if (out.bits != 1 && out.bits != 4 && out.bits != 8 && out.bits != 16 && out.bits != 24 &&
        out.bits != 32) {
      return damaged;
    }
    out.rowBytes = (size_t(out.width) * out.bits + 31) / 32 * 4;
    if ((fileSize - out.offset) / out.rowBytes < uint64_t(rows)) return damaged;
    out.needed = out.offset + out.rowBytes * size_t(rows);
  } else {
    // Compressed rows: at most two bytes per pixel plus the row and file ends.
    const uint64_t most = out.offset + uint64_t(rows) * (2 * uint64_t(out.width) + 4) + 2;
    out.needed = size_t(std::min(fileSize, most));
  }
  return {};
}

bool ReadFully(int fd, uint8_t* dest, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = read(fd, dest + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Every shipped picture is an uncompressed 24-bit file, and loading them is
// most of start-up. Expanded row by row straight into the frame format, a
// file skips SDL's intermediate surface and generic converter. `bytes` holds
// one readable byte past the picture (the last pixel is read as four bytes).
SDL_Surface* LoadPlain24BitBmp(const uint8_t* bytes, const BmpHeader& bmp) {
  const int rows = bmp.height < 0 ? -bmp.height : bmp.height;
  SDL_Surface* surface = NewFrameSurface(bmp.width, rows, false);  // every pixel is written below
  if (!surface) return nullptr;
  for (int y = 0; y < rows; ++y) {
    // Rows are stored bottom-up, unless the height is negative.
    const uint8_t* src = bytes + bmp.offset + bmp.rowBytes * size_t(bmp.height > 0 ? rows - 1 - y : y);
    auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            size_t(y) * size_t(surface->pitch));
    for (int x = 0; x < bmp.width; ++x, src += 3) {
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

// ---- Damage ----

void Damage::Add(const Rect& r) {
  if (all_ || r.Width() <= 0 || r.Height() <= 0) return;
  for (const Rect& k : rects_) {
    if (k.Left <= r.Left && k.Top <= r.Top && k.Right >= r.Right && k.Bottom >= r.Bottom) return;
  }
  if (rects_.size() < kMostRects) {
    rects_.push_back(r);
    return;
  }
  Rect around = r;
  for (const Rect& k : rects_) {
    around = Rect{std::min(around.Left, k.Left), std::min(around.Top, k.Top), std::max(around.Right, k.Right),
                  std::max(around.Bottom, k.Bottom)};
  }
  rects_.assign(1, around);
}

void Damage::Add(const Damage& other) {
  if (other.all_) AddAll();
  for (const Rect& r : other.rects_) Add(r);
}

// ---- Canvas ----

void Canvas::TrackDamage() {
  damage_ = std::make_unique<Damage>();
  damage_->AddAll();
}

Damage Canvas::TakeDamage() {
  Damage taken;
  if (damage_) {
    std::swap(taken, *damage_);
  } else {
    taken.AddAll();
  }
  return taken;
}

void Canvas::Note(int x, int y, int w, int h) {
  if (!damage_ || !target_) return;
  damage_->Add(
      Rect{std::max(x, 0), std::max(y, 0), std::min(x + w, target_->w), std::min(y + h, target_->h)});
}

void Canvas::FillRect(const Rect& r) {
  if (!target_) return;
  SDL_Rect rect = ToSdl(r);
  SDL_FillRect(target_, &rect, MapColor(target_, Brush.Colour));
  Note(rect.x, rect.y, rect.w, rect.h);
}

void Canvas::Dim(const Rect& r) {
  if (!target_) return;
  const SDL_PixelFormat* f = target_->format;
  const int left = std::max(r.Left, 0), top = std::max(r.Top, 0);
  const int right = std::min(r.Right, target_->w), bottom = std::min(r.Bottom, target_->h);
  if (left >= right || top >= bottom) return;
  Note(left, top, right - left, bottom - top);
  SDL_LockSurface(target_);
  if (f->BytesPerPixel == 4) {
    // Each colour channel shifted down one bit; the bits that would spill into the next channel are masked.
    const Uint32 colour = f->Rmask | f->Gmask | f->Bmask;
    const Uint32 half =
        ((f->Rmask >> 1) & f->Rmask) | ((f->Gmask >> 1) & f->Gmask) | ((f->Bmask >> 1) & f->Bmask);
    for (int y = top; y < bottom; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch);
      for (int x = left; x < right; ++x) row[x] = (((row[x] & colour) >> 1) & half) | (row[x] & ~colour);
    }
  } else {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        Uint8* p = static_cast<Uint8*>(target_->pixels) + y * target_->pitch + x * f->BytesPerPixel;
        Uint32 value = 0;
        SDL_memcpy(&value, p, f->BytesPerPixel);
        Uint8 red, green, blue;
        SDL_GetRGB(value, f, &red, &green, &blue);
        value = SDL_MapRGB(f, red / 2, green / 2, blue / 2);
        SDL_memcpy(p, &value, f->BytesPerPixel);
      }
    }
  }
  SDL_UnlockSurface(target_);
}

void Canvas::CopyRect(int x, int y, const Canvas& source, const Rect& src) {
  if (!target_ || !source.target_) return;
  SDL_Rect s = ToSdl(src);
  SDL_Rect d{x, y, s.w, s.h};
  // A plain copy must ignore any colour key of the source.
  Uint32 key = 0;
  bool keyed = SDL_GetColorKey(source.target_, &key) == 0;
  if (keyed) SDL_SetColorKey(source.target_, SDL_FALSE, key);
  SDL_BlitSurface(source.target_, &s, target_, &d);  // `d` becomes the part written
  if (keyed) SDL_SetColorKey(source.target_, SDL_TRUE | SDL_RLEACCEL, key);
  Note(d.x, d.y, d.w, d.h);
}

bool Canvas::CopyRectIfChanged(int x, int y, const Canvas& source, const Rect& src) {
  if (!target_ || !source.target_) return false;
  const SDL_Surface* from = source.target_;
  SDL_Surface* to = target_;
  const SDL_Rect s = ToSdl(src);
  if (s.w <= 0 || s.h <= 0) return false;
  const bool plain = from->format->format == to->format->format && !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to) &&
                     s.x >= 0 && s.y >= 0 && s.x + s.w <= from->w && s.y + s.h <= from->h && x >= 0 &&
                     y >= 0 && x + s.w <= to->w && y + s.h <= to->h;
  if (!plain) {
    CopyRect(x, y, source, src);
    return true;
  }
  const int bpp = from->format->BytesPerPixel;
  const size_t bytes = size_t(s.w) * size_t(bpp);
  bool changed = false;
  for (int row = 0; row < s.h; ++row) {
    const auto* a = static_cast<const Uint8*>(from->pixels) + size_t(s.y + row) * size_t(from->pitch) +
                    size_t(s.x) * size_t(bpp);
    auto* b = static_cast<Uint8*>(to->pixels) + size_t(y + row) * size_t(to->pitch) + size_t(x) * size_t(bpp);
    if (std::memcmp(a, b, bytes) != 0) {
      std::memcpy(b, a, bytes);
      changed = true;
    }
  }
  if (changed) Note(x, y, s.w, s.h);
  return changed;
}

void Canvas::Draw(int x, int y, const Bitmap& picture) {
  if (!target_ || picture.Empty()) return;
  SDL_Rect d{x, y, 0, 0};
  SDL_BlitSurface(picture.Surface(), nullptr, target_, &d);
  Note(d.x, d.y, d.w, d.h);
}

void Canvas::DrawBlended(int x, int y, const Bitmap& picture, uint8_t alpha) {
  if (!target_ || picture.Empty() || alpha == 0) return;
  SDL_Surface* source = picture.Surface();
  SDL_SetSurfaceAlphaMod(source, alpha);
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_Rect d{x, y, 0, 0};
  SDL_BlitSurface(source, nullptr, target_, &d);
  Note(d.x, d.y, d.w, d.h);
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
  Note(d.x, d.y, d.w, d.h);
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

namespace {

// An open picture file whose header has been checked against the file and the size it must have.
struct CheckedBmp {
  int fd = -1;
  BmpHeader bmp;
  uint8_t head[54] = {};
  ~CheckedBmp() {
    if (fd >= 0) close(fd);
  }
};

Error Refuse(const std::string& path, const std::string& why) {
  return Error(i18n::Format(Tr("The picture \"%s\" is %s."), path.c_str(), why.c_str()));
}

// Throws tk::Error naming the file, before anything is allocated for its pixels.
void OpenChecked(const std::string& path, Point expectedSize, CheckedBmp& file) {
  // Mended: opened without blocking and only as a regular file, so a FIFO cannot hang start-up.
  file.fd = OpenRegularFile(path);
  if (file.fd < 0) throw Error(i18n::Format(Tr("Cannot open file \"%s\"."), path.c_str()));
  struct stat st {};
  if (fstat(file.fd, &st) != 0) throw Error(i18n::Format(Tr("Cannot open file \"%s\"."), path.c_str()));
  const size_t got = size_t(std::min<off_t>(st.st_size, sizeof file.head));
  if (!ReadFully(file.fd, file.head, got)) throw Refuse(path, Tr("damaged or not a bitmap"));
  if (const std::string why = CheckBmpHeader(file.head, got, uint64_t(st.st_size), expectedSize, file.bmp);
      !why.empty()) {
    throw Refuse(path, why);
  }
}

// The picture's pixels in the frame's format; throws tk::Error naming the file.
SDL_Surface* Decode(const std::string& path, CheckedBmp& file) {
  const BmpHeader& bmp = file.bmp;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[bmp.needed + 1]);  // uninitialised: every byte is read over
  bytes[bmp.needed] = 0;
  std::memcpy(bytes.get(), file.head, sizeof file.head);
  if (!ReadFully(file.fd, bytes.get() + sizeof file.head, bmp.needed - sizeof file.head))
    throw Refuse(path, Tr("damaged or not a bitmap"));

  SDL_Surface* converted = nullptr;
  if (bmp.bits == 24 && bmp.compression == 0) {
    converted = LoadPlain24BitBmp(bytes.get(), bmp);
  } else {
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.get(), int(bmp.needed)), 1);
    if (!loaded) throw Refuse(path, Tr("damaged or not a bitmap"));
    converted = SDL_ConvertSurfaceFormat(loaded, kPixelFormat, 0);
    SDL_FreeSurface(loaded);
  }
  if (!converted) throw Refuse(path, Tr("could not be converted"));
  return converted;
}

struct KeptPicture {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;  // rows of w * 4 bytes
  bool Same(const struct stat& st) const {
    return dev == st.st_dev && ino == st.st_ino && size == st.st_size && mtime.tv_sec == st.st_mtim.tv_sec &&
           mtime.tv_nsec == st.st_mtim.tv_nsec;
  }
};
bool keepDecoded = false;
std::unordered_map<std::string, KeptPicture>& Kept() {
  static std::unordered_map<std::string, KeptPicture> kept;
  return kept;
}

void CopyRows(uint8_t* to, size_t toPitch, const uint8_t* from, size_t fromPitch, size_t rowBytes, int rows) {
  for (int y = 0; y < rows; ++y)
    std::memcpy(to + size_t(y) * toPitch, from + size_t(y) * fromPitch, rowBytes);
}

// Decode, or the kept pixels of the same file.
SDL_Surface* DecodeOrKept(const std::string& path, CheckedBmp& file) {
  struct stat st {};
  if (!keepDecoded || fstat(file.fd, &st) != 0) return Decode(path, file);
  auto it = Kept().find(path);
  if (it != Kept().end() && it->second.Same(st)) {
    const KeptPicture& k = it->second;
    if (SDL_Surface* s = NewFrameSurface(k.w, k.h, false)) {
      CopyRows(static_cast<uint8_t*>(s->pixels), size_t(s->pitch), k.pixels.data(), size_t(k.w) * 4,
               size_t(k.w) * 4, k.h);
      return s;
    }
  }
  SDL_Surface* s = Decode(path, file);
  if (s->format->format != kPixelFormat || SDL_MUSTLOCK(s)) return s;
  KeptPicture k{st.st_dev, st.st_ino, st.st_size, st.st_mtim, s->w, s->h, {}};
  k.pixels.resize(size_t(s->w) * 4 * size_t(s->h));
  CopyRows(k.pixels.data(), size_t(s->w) * 4, static_cast<const uint8_t*>(s->pixels), size_t(s->pitch),
           size_t(s->w) * 4, s->h);
  Kept()[path] = std::move(k);
  return s;
}

}  // namespace

void KeepDecodedPictures(bool on) {
  keepDecoded = on;
  reuseBlocks = on;
  if (!on) {
    Kept().clear();
    for (const Block& b : FreeBlocks()) std::free(b.pixels);
    FreeBlocks().clear();
    freeBytes = 0;
  }
}

void Bitmap::LoadFromFile(const std::string& path, Point expectedSize) {
  CheckedBmp file;
  OpenChecked(path, expectedSize, file);
  Adopt(DecodeOrKept(path, file));
}

void Bitmap::LoadFromFileLater(const std::string& path, Point expectedSize) {
  CheckedBmp file;
  OpenChecked(path, expectedSize, file);
  FreeFrameSurface(surface_);
  surface_ = nullptr;
  const int rows = file.bmp.height < 0 ? -file.bmp.height : file.bmp.height;
  pending_ = std::make_unique<Pending>(Pending{path, Point{file.bmp.width, rows}});
}

void Bitmap::LoadPending() const {
  if (!pending_) return;
  const std::unique_ptr<Pending> pending = std::move(pending_);
  CheckedBmp file;
  OpenChecked(pending->path, pending->size, file);
  const_cast<Bitmap*>(this)->Adopt(DecodeOrKept(pending->path, file));
}

void Bitmap::Adopt(SDL_Surface* converted) {
  FreeFrameSurface(surface_);
  surface_ = converted;
  canvas_.DamageAll();
  pending_.reset();
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
  if (transparent_) SetTransparent(true, key_, runLength_);
}

void Bitmap::SetSize(int width, int height) {
  pending_.reset();
  FreeFrameSurface(surface_);
  surface_ = NewFrameSurface(width, height, true);
  canvas_.DamageAll();
  if (!surface_) throw Error(i18n::Format(Tr("Cannot create a picture: %s"), SDL_GetError()));
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
}

void Bitmap::SetTransparent(bool on, Color key, bool runLength) {
  transparent_ = on;
  key_ = key;
  runLength_ = runLength;
  if (!surface_) return;
  if (!runLength) SDL_SetSurfaceRLE(surface_, 0);
  SDL_SetColorKey(surface_, on ? (runLength ? SDL_TRUE | SDL_RLEACCEL : SDL_TRUE) : SDL_FALSE,
                  MapColor(surface_, key));
}

void Bitmap::SetOpacity(uint8_t alpha) {
  LoadPending();
  if (!surface_) return;
  // Set once for good: switching a keyed run-length picture between blended and
  // plain draws loses its key.
  SDL_SetSurfaceBlendMode(surface_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(surface_, alpha);
}

int Bitmap::Width() const {
  return pending_ ? pending_->size.X : surface_ ? surface_->w : 0;
}
int Bitmap::Height() const {
  return pending_ ? pending_->size.Y : surface_ ? surface_->h : 0;
}

bool Bitmap::SaveToFile(const std::string& path) const {
  return SaveFrame(Surface(), path);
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
