// What the editor adds to the map view: hole outlines, the starts wherever they
// are, cells a check found wrong, the brush under the pointer, and the palette.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "shell/form.h"

namespace {

// Slot i starts at x = 8 + 66 * i and is 64 wide, so a 2-pixel strip between neighbours belongs to
// no item; the last slot, 10, spans 668 to 732. The height of 84 leaves 20 pixels under a 64-pixel
// tile for the key label.
constexpr int kPaletteLeft = 8, kPaletteTop = 100, kPalettePitch = 66, kPaletteWidth = 64,
              kPaletteHeight = 84;
// Indexed like the palette slots: 0 to 8 are the terrains, three to a class, and 9 and 10 are the
// two starts. Reordering this table alone would put the wrong key under a picture.
const char* const kPaletteKeys[TForm1::kPaletteItems] = {"Q 1", "Q 2", "Q 3", "W 1", "W 2", "W 3",
                                                         "E 1", "E 2", "E 3", "8",   "9"};
constexpr tk::Color kHoleColour{96, 118, 128}, kHoverColour{255, 224, 96}, kCheckColour{236, 48, 40};

// The outline of a tile (corners (32,0), (63,16), (63,47), (32,63), (0,47), (0,16))
// in `thickness` pixels, on the key colour.
PBitmap HexOutline(tk::Color colour, int thickness) {
  PBitmap b = overlay::BlankTile(colour);
  tk::Canvas& c = b->GetCanvas();
  // The first corner is repeated at the end so that the sixth edge closes the outline.
  static constexpr int corners[7][2] = {{32, 0}, {63, 16}, {63, 47}, {32, 63}, {0, 47}, {0, 16}, {32, 0}};
  for (int i = 0; i < 6; ++i) {
    const int x0 = corners[i][0], y0 = corners[i][1], x1 = corners[i + 1][0], y1 = corners[i + 1][1];
    // Stepping along the longer axis moves at most one pixel at a time, so the edge has no gaps:
    // from (32,0) to (63,16) takes 31 steps, with y following as 16 * s / 31. No two neighbouring
    // corners coincide, so the division is never by zero.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
      // Pulled inwards so the thick line stays inside the tile.
      int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
      // The square grows right and down from its corner, so points in the right half shift back
      // first: at thickness 3, x = 63 becomes 61 and covers 61 to 63. The lower half does the same
      // in y.
      x = std::clamp(x - (x >= 32 ? thickness - 1 : 0), 0, 64 - thickness);
      y = std::clamp(y - (y >= 32 ? thickness - 1 : 0), 0, 64 - thickness);
      c.FillRect(tk::Rect{x, y, x + thickness, y + thickness});
    }
  }
  b->SetTransparent(true);
  return b;
}

}  // namespace

tk::Rect TForm1::PaletteItem(int index) {
  const int left = kPaletteLeft + index * kPalettePitch;
  return tk::Rect{left, kPaletteTop, left + kPaletteWidth, kPaletteTop + kPaletteHeight};
}

// Tests the same rectangles DrawPalette paints, so a hit matches what is seen; -1 means no item,
// as in the gaps between slots.
int TForm1::PaletteItemAt(int x, int y) {
  for (int i = 0; i < kPaletteItems; ++i) {
    if (PaletteItem(i).Contains(x, y)) return i;
  }
  return -1;
}

void TForm1::DrawHoleOutlines() {
  // HoleOutline stands for the whole set made here. DrawEditorOverlays and DrawPalette dereference
  // these pictures without a test, so this method must have run before either.
  if (!Assets.HoleOutline) {
    Assets.HoleOutline = HexOutline(kHoleColour, 1);
    Assets.HoverOutline = HexOutline(kHoverColour, 3);
    Assets.StartOutline[0] = HexOutline(overlay::kPlayerLight[1], 3);
    Assets.StartOutline[1] = HexOutline(overlay::kPlayerLight[2], 3);
    Assets.CheckOutline = HexOutline(kCheckColour, 3);
    for (int t = 0; t < 9; ++t) {
      // Opacity is set on a copy, because the terrain picture itself is also drawn by the palette
      // and must stay as it is.
      const tk::Bitmap& tile = *Assets.TerrainBmp[t][0];
      auto copy = std::make_unique<tk::Bitmap>();
      copy->SetSize(tile.Width(), tile.Height());
      copy->GetCanvas().CopyRect(0, 0, tile.GetCanvas(), tk::Rect{0, 0, tile.Width(), tile.Height()});
      copy->SetTransparent(true);
      copy->SetOpacity(150);
      Assets.PreviewBmp[t] = std::move(copy);
    }
  }
  // The grid's extent and its holes, under the tiles.
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  for (int i = 0; i < Game.ViewCols; ++i) {
    // Covers ViewRows - 2 rows, as MapLayerKey does: with ViewRows 12, j runs 0 to 9. InsideMap
    // comes first in the test below because it guards the index into Map.
    for (int j = 0; j <= Game.ViewRows - 3; ++j) {
      const int x = Game.ScrollX + i, y = Game.ScrollY + j;
      if (!InsideMap(x, y) || Game.Map[x][y].Terrain != 0) continue;
      const TPixel p = TileOrigin(x, y);
      canvas.Draw(p.X, p.Y, *Assets.HoleOutline);
    }
  }
}

void TForm1::DrawEditorOverlays() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  // The same window as DrawHoleOutlines, so marks on cells scrolled out of view are skipped.
  auto visible = [&](int x, int y) {
    return InsideMap(x, y) && x >= Game.ScrollX && x < Game.ScrollX + Game.ViewCols && y >= Game.ScrollY &&
           y <= Game.ScrollY + Game.ViewRows - 3;
  };
  // The starts, on a tile or on a hole, with their player's number.
  canvas.Font.Size = 14;
  canvas.Brush.Style = tk::BrushStyle::Clear;
  const bool set[2] = {Game.Start1Set, Game.Start2Set};
  const int sx[2] = {Game.Start1X, Game.Start2X}, sy[2] = {Game.Start1Y, Game.Start2Y};
  for (int s = 0; s < 2; ++s) {
    if (!set[s] || !visible(sx[s], sy[s])) continue;
    const TPixel p = TileOrigin(sx[s], sy[s]);
    canvas.Draw(p.X, p.Y, *Assets.StartOutline[s]);
    const std::string label = "P" + std::to_string(s + 1);
    canvas.Font.Colour = tk::clBlack;
    // A black copy one pixel right and down goes first, as a shadow under the coloured label.
    canvas.TextOut(p.X + 32 - canvas.TextWidth(label) / 2 + 1, p.Y + 44 + 1, label);
    canvas.Font.Colour = overlay::kPlayerLight[s + 1];
    canvas.TextOut(p.X + 32 - canvas.TextWidth(label) / 2, p.Y + 44, label);
  }
  // Over the starts: a start on a hole is itself a mark.
  for (const level::GridCell& c : CheckMarks) {
    if (!visible(c.x, c.y)) continue;
    const TPixel p = TileOrigin(c.x, c.y);
    canvas.Draw(p.X, p.Y, *Assets.CheckOutline);
  }
  // What a left press would do to the cell under the pointer.
  if (PaletteItemAt(Game.MouseX, Game.MouseY) >= 0 || UpDown1.Bounds().Contains(Game.MouseX, Game.MouseY) ||
      UpDown2.Bounds().Contains(Game.MouseX, Game.MouseY)) {
    // Here the pointer is on a control lying over the map, so neither the brush nor its mirror
    // image is shown.
    return;
  }
  const std::optional<TCellPos> hit = CellAtPointer();
  if (!hit) return;
  const TPixel p = TileOrigin(hit->X, hit->Y);
  const uint8_t tool = Game.EditorTool;
  if (tool >= 1 && tool <= 3) {
    // Tool 1 to 3 picks within the class: tool 2 in class 1 gives terrain 5, whose preview is at
    // index 4. TerrainClass must stay within 0 to 2.
    const uint8_t terrain = uint8_t(tool + 3 * Game.TerrainClass);
    canvas.Draw(p.X, p.Y, *Assets.PreviewBmp[terrain - 1]);
  }
  canvas.Draw(p.X, p.Y,
              tool == 4   ? *Assets.StartOutline[0]
              : tool == 5 ? *Assets.StartOutline[1]
                          : *Assets.HoverOutline);
  // In a symmetry mode the image cell shows too.
  if (const auto image = level::MirrorOf(Symmetry(), {hit->X, hit->Y}, Game.MaxX, Game.MaxY);
      image && visible(image->x, image->y)) {
    const TPixel q = TileOrigin(image->x, image->y);
    // The outlines are swapped: mirroring one player's start marks the other player's.
    canvas.Draw(q.X, q.Y,
                tool == 4   ? *Assets.StartOutline[1]
                : tool == 5 ? *Assets.StartOutline[0]
                            : *Assets.HoverOutline);
  } else if (Symmetry() != level::Mirror::Off && !image && tool >= 1 && tool <= 3) {
    // Testing !image keeps this mark off cells whose image exists but is merely scrolled out of
    // view.
    canvas.Draw(p.X, p.Y, *Assets.CheckOutline);  // no image cell: a tile here is refused
  }
}

void TForm1::DrawPalette() {
  tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  // The reverse of the brush's terrain sum, counted from 0: class 1 with tool 2 gives slot 4. With
  // -1 no slot is lit.
  const int active = Game.EditorTool >= 1 && Game.EditorTool <= 3
                         ? Game.TerrainClass * 3 + Game.EditorTool - 1
                     : Game.EditorTool == 4 ? 9
                     : Game.EditorTool == 5 ? 10
                                            : -1;
  canvas.Font.Size = 14;
  for (int i = 0; i < kPaletteItems; ++i) {
    const tk::Rect r = PaletteItem(i);
    canvas.Brush.Style = tk::BrushStyle::Solid;
    canvas.Brush.Colour = i == active ? kHoverColour : tk::Color{20, 28, 34};
    canvas.FillRect(r);
    canvas.Brush.Colour = tk::Color{20, 28, 34};
    // Filling the inside dark again leaves a 3-pixel frame of the highlight colour.
    if (i == active) canvas.FillRect(tk::Rect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3});
    if (i < 9) {
      canvas.Draw(r.Left, r.Top, *Assets.TerrainBmp[i][0]);
    } else {
      // Slots 9 and 10 show the first terrain in owner 1's and owner 2's version, while
      // StartOutline counts from 0.
      canvas.Draw(r.Left, r.Top, *Assets.TerrainBmp[0][i - 8]);
      canvas.Draw(r.Left, r.Top, *Assets.StartOutline[i - 9]);
    }
    canvas.Brush.Style = tk::BrushStyle::Clear;
    canvas.Font.Colour = i == active ? kHoverColour : tk::clWhite;
    const std::string key = kPaletteKeys[i];
    canvas.TextOut(r.Left + kPaletteWidth / 2 - canvas.TextWidth(key) / 2, r.Top + 65, key);
  }
  // The symmetry mode and the level's file, with a star while changes are unsaved.
  const int left = PaletteItem(kPaletteItems - 1).Right + 12;
  canvas.Brush.Style = tk::BrushStyle::Solid;
  canvas.Brush.Colour = tk::clBlack;
  canvas.Font.Colour = tk::clWhite;
  canvas.TextOut(left, kPaletteTop + 4,
                 i18n::Format(Tr("X symmetry: %s"), Tr(level::MirrorName(Symmetry()))));
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string name = Game.LevelFileName.empty()
                         ? std::string(Tr("(new level)"))
                         : Game.LevelFileName.substr(Game.LevelFileName.find_last_of('/') + 1);
  if (Game.LevelChanged) name += " *";
  // Each pass of the loop below shortens the name by one character from the front, keeping the
  // file's ending and the star visible. The size test ends it even when room is negative in a
  // narrow window.
  const int room = ScreenWidth() - left - 8;
  while (name.size() > 4 && canvas.TextWidth(name) > room) name = "..." + name.substr(4);
  canvas.TextOut(left, kPaletteTop + 30, name);
  const std::string keys = Tr("F fill  G new  F5 play");
  canvas.TextOut(left, kPaletteTop + 56, keys);
  // The undo history outgrew its memory and its oldest steps were dropped: said beside the keys.
  if (History.Shortened()) {
    const std::string note = Tr("oldest undo steps dropped");
    const int x = left + canvas.TextWidth(keys) + 16;
    canvas.Font.Colour = kHoverColour;
    // The note is left out whole when it would not fit before the right margin.
    if (x + canvas.TextWidth(note) <= ScreenWidth() - 8) canvas.TextOut(x, kPaletteTop + 56, note);
    // MapLayerKey includes the canvas's font colour, so the note's colour is not left behind.
    canvas.Font.Colour = tk::clWhite;
  }
}
