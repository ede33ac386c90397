// Pictures and the canvas that draws on them. Every picture lives in the back
// buffer's pixel format so that a draw is a plain (or colour-keyed RLE) blit.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "toolkit/types.h"

struct SDL_Surface;

namespace tk {

class Bitmap;

enum class BrushStyle { Solid, Clear };

struct FontSpec {
  std::string Name = "Sans";
  int Size = 10;  // points at 96 dpi
  Color Colour = clBlack;
};

struct BrushSpec {
  BrushStyle Style = BrushStyle::Solid;
  Color Colour = clWhite;
};

// The parts of a picture written since they were last taken. A frame that knows
// what it drew over a kept picture restores only those parts.
class Damage {
 public:
  // Marks `r` (already clipped to the picture; empty ones are left out).
  void Add(const Rect& r);
  void AddAll() {
    all_ = true;
    rects_.clear();
  }
  void Add(const Damage& other);
  bool All() const { return all_; }
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  // Past this many, the parts become the one rectangle around them all.
  static constexpr size_t kMostRects = 64;
  std::vector<Rect> rects_;
  bool all_ = false;
};

class Canvas {
 public:
  explicit Canvas(SDL_Surface*& target) : target_(target) {}
  FontSpec Font;
  BrushSpec Brush;

  // Filled rectangle in the brush colour (right and bottom exclusive).
  void FillRect(const Rect& r);
  // Unkeyed copy of `src` from `source` to (x, y).
  void CopyRect(int x, int y, const Canvas& source, const Rect& src);
  // The same copy, telling whether any pixel changed (rows already equal
  // are left alone).
  bool CopyRectIfChanged(int x, int y, const Canvas& source, const Rect& src);
  // Draws a picture unscaled; keyed pictures leave out their key colour.
  void Draw(int x, int y, const Bitmap& picture);
  // The same, laid over what is there at `alpha` (255 opaque, 0 invisible).
  void DrawBlended(int x, int y, const Bitmap& picture, uint8_t alpha);
  // Text with its top-left corner at (x, y); an opaque brush fills the text box first.
  void TextOut(int x, int y, const std::string& text);
  // Every pixel of the rectangle at half its brightness: sets a modal box apart from the frame behind it.
  void Dim(const Rect& r);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  Color Pixel(int x, int y) const;
  SDL_Surface* Surface() const { return target_; }

  // From now on every write is noted, beginning with the whole picture.
  void TrackDamage();
  // What was written since the last call (all of it when nothing is tracked), and a fresh start.
  Damage TakeDamage();
  // The picture was replaced or written behind the canvas's back.
  void DamageAll() {
    if (damage_) damage_->AddAll();
  }

 private:
  void Note(int x, int y, int w, int h);

  SDL_Surface*& target_;
  std::unique_ptr<Damage> damage_;
};

class Bitmap {
 public:
  Bitmap();
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Throws tk::Error naming the file when it is missing, not a regular file, not a picture, or not of
  // `expectedSize` (unless that is {0, 0}); checked before anything is allocated.
  void LoadFromFile(const std::string& path, Point expectedSize = {});
  // The same checks now, with the same errors; the pixels are read at the first use of the picture.
  // For large pictures that may never be shown in a run, so they cost nothing at start-up.
  void LoadFromFileLater(const std::string& path, Point expectedSize = {});
  void SetSize(int width, int height);
  // `runLength`: encode the keyed picture for fast plain draws (its pixels are decoded again, at a
  // cost, when it is drawn into or keyed off); a picture drawn into every frame goes without.
  void SetTransparent(bool on, Color key = clKeyGreen, bool runLength = true);
  // Every later draw of the picture lets the canvas show through: 0 invisible, 255 opaque.
  void SetOpacity(uint8_t alpha);
  bool Transparent() const { return transparent_; }
  int Width() const;
  int Height() const;
  bool Empty() const { return surface_ == nullptr && !pending_; }
  Canvas& GetCanvas() {
    LoadPending();
    return canvas_;
  }
  const Canvas& GetCanvas() const {
    LoadPending();
    return canvas_;
  }
  SDL_Surface* Surface() const {
    LoadPending();
    return surface_;
  }
  // Writes the picture as a 24-bit BMP; false on failure.
  bool SaveToFile(const std::string& path) const;

 private:
  struct Pending {
    std::string path;
    Point size;
  };
  void LoadPending() const;
  void Adopt(SDL_Surface* converted);

  // Mutable: a picture loaded later is read in by whichever use comes first, const or not.
  mutable SDL_Surface* surface_ = nullptr;
  mutable std::unique_ptr<Pending> pending_;
  Canvas canvas_{surface_};
  bool transparent_ = false;
  Color key_ = clKeyGreen;
  bool runLength_ = true;
};

// Writes a frame (for example Application::ComposeFrame) as a 24-bit BMP.
bool SaveFrame(SDL_Surface* frame, const std::string& path);

}  // namespace tk
