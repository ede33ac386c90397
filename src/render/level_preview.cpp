// The level preview beside the open dialog's list: the grid drawn small in
// the tiles' own colours with both starts marked, its size, and the name and
// idea the level's folder gives in levels.ini. Any other file shows its name.
#include <ini.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/level_codec.h"
#include "map/level_io.h"
#include "render/overlays.h"
#include "shell/form.h"
#include "toolkit/ui_style.h"

namespace {

constexpr size_t kMaxIndexBytes = size_t(1) << 20;
constexpr size_t kMaxPreviewCells = size_t(4) << 20;

// inih's callback: the name and idea of the one level asked for.
int OnIndexValue(void* user, const char* section, const char* name, const char* value) {
  LevelInfo& info = *static_cast<LevelInfo*>(user);
  if (info.FileName != section) return 1;
  const std::string_view key(name);
  if (key == "name") info.Name = value;
  if (key == "idea") info.Idea = value;
  return 1;
}

}  // namespace

LevelInfo ReadLevelInfo(const std::string& path) {
  LevelInfo info;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  info.FileName = slash == std::string::npos ? path : path.substr(slash + 1);
  // Mended: a giant level (1 GiB) was read whole, twice, to draw a thumbnail. The header comes first;
  // beyond kMaxPreviewCells the preview shows the size and says it is too large to preview.
  level::LevelData header;
  bool sound = false;
  level::ReadLevelCells(
      path, header,
      [&](const level::LevelData& h) {
        header = h;
        sound = true;
        return false;  // the header alone
      },
      [](size_t, std::span<const uint8_t>) {});
  if (sound && (size_t(header.MaxX) + 1) * (size_t(header.MaxY) + 1) > kMaxPreviewCells) {
    info.IsLevel = info.TooLarge = true;
    info.Level = std::move(header);
  }
  std::vector<uint8_t> bytes;
  if (!info.TooLarge && level::ReadLevelFile(path, bytes) &&
      level::DecodeLevel(bytes, info.Level) == level::DecodeError::None)
    info.IsLevel = true;
  if (!info.IsLevel) return info;
  // levels.ini: a "[File.gjl]" section a level, with "name = " and "idea = " lines; none is no name.
  // Mended: a levels.ini that was a FIFO or a link to /dev/zero hung the open dialog. It is read as a
  // regular file of at most 1 MiB; anything else gives no names.
  std::string index;
  if (level::ReadRegularFile(folder + "/" + texts::kLevelIndexFile, kMaxIndexBytes, index) ==
      level::ReadResult::Ok) {
    ini_parse_string(index.c_str(), OnIndexValue, &info);
  }
  return info;
}

LevelPreviewText PreviewTextOf(const LevelInfo& info) {
  LevelPreviewText text;
  text.Title = info.Name.empty() ? info.FileName : info.Name;
  if (!info.IsLevel) return text;
  text.Size = i18n::Format(Tr("Size: %d x %d"), int(info.Level.MaxX + 1), int(info.Level.MaxY + 1));
  text.Idea = info.Idea;
  if (info.TooLarge) text.Note = Tr("too large to preview");
  return text;
}

void TForm1::DrawLevelPreview(tk::Canvas& canvas, const tk::Rect& area, const std::string& path) {
  TLevelPreview& cache = Overlays.Preview;
  if (cache.Path != path) {
    cache.Path = path;
    cache.Info = ReadLevelInfo(path);
    cache.Grid.reset();
  }
  const LevelInfo& info = cache.Info;
  const LevelPreviewText text = PreviewTextOf(info);
  const int width = area.Width();
  int y = area.Top;
  canvas.Font.Name = tk::style::kFace;
  canvas.Font.Size = tk::style::kNormal;
  for (const std::string& l : tk::style::WrapText(canvas, text.Title, width)) {
    tk::style::Text(canvas, area.Left, y, l, tk::style::kNormal, tk::style::kBorder);
    y += canvas.TextHeight(l) + 2;
  }
  if (!info.IsLevel) return;
  y += 6;

  const int gridHeight = std::min(200, area.Bottom - y - 60);
  if (!text.Note.empty()) {
    canvas.Font.Size = tk::style::kSmall;
    tk::style::Text(canvas, area.Left, y, text.Note, tk::style::kSmall);
    y += canvas.TextHeight(text.Note) + 8;
  } else if (!cache.Grid && gridHeight > 8) {
    cache.Grid = DrawLevelGrid(info.Level, width, gridHeight);
  }
  if (cache.Grid) {
    canvas.Draw(area.Left + width / 2 - cache.Grid->Width() / 2, y, *cache.Grid);
    y += cache.Grid->Height() + 8;
  }
  canvas.Font.Size = tk::style::kSmall;
  tk::style::Text(canvas, area.Left, y, text.Size, tk::style::kSmall);
  y += canvas.TextHeight(text.Size) + 6;
  for (const std::string& l : tk::style::WrapText(canvas, text.Idea, width)) {
    if (y + canvas.TextHeight(l) > area.Bottom) break;
    tk::style::Text(canvas, area.Left, y, l, tk::style::kSmall);
    y += canvas.TextHeight(l) + 2;
  }
}

std::unique_ptr<tk::Bitmap> TForm1::DrawLevelGrid(const level::LevelData& level, int maxWidth,
                                                  int maxHeight) {
  // Each terrain's colour is the mean of its neutral tile picture.
  if (!Overlays.TerrainColoursKnown) {
    for (int t = 0; t < 9; ++t) {
      const tk::Bitmap& tile = *Assets.TerrainBmp[t][0];
      long r = 0, g = 0, b = 0, n = 0;
      for (int py = 0; py < tile.Height(); ++py)
        for (int px = 0; px < tile.Width(); ++px) {
          const tk::Color c = tile.GetCanvas().Pixel(px, py);  // reads a keyed picture's own pixels too
          if (c == tk::clKeyGreen) continue;
          r += c.R, g += c.G, b += c.B, ++n;
        }
      if (n) Overlays.TerrainColour[t] = tk::Color{uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)};
    }
    Overlays.TerrainColoursKnown = true;
  }
  const int columns = level.MaxX + 1, rows = level.MaxY + 1;
  // Odd rows sit half a cell to the right, as on the board.
  const double cell = std::min(maxWidth / (columns + 0.5), double(maxHeight) / rows);
  const int w = std::max(1, int(std::ceil(cell * (columns + 0.5)))),
            h = std::max(1, int(std::ceil(cell * rows)));
  auto grid = std::make_unique<tk::Bitmap>();
  grid->SetSize(w, h);
  tk::Canvas& c = grid->GetCanvas();
  c.Brush.Style = tk::BrushStyle::Solid;
  c.Brush.Colour = tk::Color{14, 26, 34};
  c.FillRect(tk::Rect{0, 0, w, h});
  const int gap = cell >= 5 ? 1 : 0;
  auto box = [&](int x, int y) {
    const int left = int((x + (y & 1) * 0.5) * cell), top = int(y * cell);
    const int right = std::max(left + 1, int((x + 1 + (y & 1) * 0.5) * cell) - gap);
    const int bottom = std::max(top + 1, int((y + 1) * cell) - gap);
    return tk::Rect{left, top, right, bottom};
  };
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      const uint8_t t = level.Terrain[size_t(x) * rows + y];
      if (t == 0 || t > 9) continue;
      c.Brush.Colour = Overlays.TerrainColour[t - 1];
      c.FillRect(box(x, y));
    }
  }
  // The starts, a little larger than a cell so that they show on any size.
  const TCellPos starts[2] = {{level.Start1X, level.Start1Y}, {level.Start2X, level.Start2Y}};
  for (int p = 1; p <= 2; ++p) {
    const tk::Rect r = box(starts[p - 1].X, starts[p - 1].Y);
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    const int half = std::max(3, int(cell * 0.6));
    c.Brush.Colour = tk::clWhite;
    c.FillRect(tk::Rect{cx - half - 1, cy - half - 1, cx + half + 1, cy + half + 1});
    c.Brush.Colour = overlay::kPlayer[p];
    c.FillRect(tk::Rect{cx - half, cy - half, cx + half, cy + half});
  }
  return grid;
}
