#include <utility>

#include "shell/form.h"

TMapLayerKey TForm1::MapLayerKey() {
  const tk::Canvas& canvas = Assets.BackBuffer->GetCanvas();
  TMapLayerKey k;
  k.EditMode = Game.EditMode;
  k.ViewCols = Game.ViewCols;
  k.ViewRows = Game.ViewRows;
  k.WarnPhase = Game.WarnPhase;
  k.ScrollX = Game.ScrollX;
  k.ScrollY = Game.ScrollY;
  k.MaxX = Game.MaxX;
  k.MaxY = Game.MaxY;
  k.Width = Assets.BackBuffer->Width();
  k.Height = Assets.BackBuffer->Height();
  k.FontName = canvas.Font.Name;
  k.FontSize = canvas.Font.Size;
  k.FontColour = canvas.Font.Colour;
  k.BrushColour = canvas.Brush.Colour;
  k.BrushStyle = canvas.Brush.Style;
  // Every picture the layer may draw: one made or loaded anew draws anew.
  k.Pictures.reserve(48);
  k.Pictures.push_back(Assets.BackgroundBmp[1].get());
  for (const auto& kind : Assets.TerrainBmp)
    for (const auto& b : kind) k.Pictures.push_back(b.get());
  for (const auto& b : Assets.ElementBmp) k.Pictures.push_back(b.get());
  for (const auto& b : Assets.WarnBmp) k.Pictures.push_back(b.get());
  k.Pictures.push_back(Assets.HoleOutline.get());
  k.Pictures.push_back(Overlays.LastRoundSign.get());
  // The cells the drawing visits, in its order; cells past the grid's edge are not visited.
  const int rows = Game.ViewRows - 2;
  if (Game.ViewCols > 0 && rows > 0) k.Cells.reserve(size_t(Game.ViewCols) * size_t(rows));
  for (int i = 0; i < Game.ViewCols; ++i) {
    for (int j = 0; j < rows; ++j) {
      const int x = Game.ScrollX + i, y = Game.ScrollY + j;
      if (x > Game.MaxX || y > Game.MaxY) continue;
      k.Cells.push_back(Game.Map[x][y]);
    }
  }
  return k;
}

void TForm1::DrawMapLayer() {
  if (MapLayerKeptOff) {
    DrawMapTiles();
    return;
  }
  tk::Canvas& back = Assets.BackBuffer->GetCanvas();
  TMapLayerKey key = MapLayerKey();
  const bool redrawn = MapLayer.Shown != key;
  if (redrawn) {
    MapLayer.Shown.reset();
    tk::Bitmap& layer = MapLayer.Picture;
    if (layer.Width() != key.Width || layer.Height() != key.Height) layer.SetSize(key.Width, key.Height);
    tk::Canvas& canvas = layer.GetCanvas();
    // As the frame begins: black wherever the background does not reach.
    canvas.Brush.Style = tk::BrushStyle::Solid;
    canvas.Brush.Colour = tk::clBlack;
    canvas.FillRect(tk::Rect{0, 0, key.Width, key.Height});
    canvas.Font = back.Font;
    canvas.Brush = back.Brush;
    // The layer is drawn by the very code that draws it into the back buffer: the
    // back buffer is the layer's picture meanwhile (given back even when a picture
    // cannot be read).
    struct Swap {
      PBitmap& back;
      PBitmap layer;
      explicit Swap(PBitmap& b, tk::Bitmap& l) : back(b), layer(&l) { std::swap(back, layer); }
      ~Swap() {
        std::swap(back, layer);
        (void)layer.release();
      }
    } swap(Assets.BackBuffer, layer);
    DrawMapTiles();
    MapLayer.FontAfter = canvas.Font;
    MapLayer.BrushAfter = canvas.Brush;
    MapLayer.Shown = std::move(key);
  }
  // The back buffer notes what is written into it: all of it at first and whenever it is
  // remade, afterwards what was drawn over the layer since it was last copied in. Only that
  // is copied back, unless the layer itself was drawn anew.
  tk::Damage over = back.TakeDamage();
  if (redrawn) over.AddAll();
  const tk::Canvas& layer = MapLayer.Picture.GetCanvas();
  if (over.All()) {
    back.CopyRect(0, 0, layer, tk::Rect{0, 0, MapLayer.Picture.Width(), MapLayer.Picture.Height()});
  } else {
    for (const tk::Rect& r : over.Rects()) back.CopyRect(r.Left, r.Top, layer, r);
  }
  (void)back.TakeDamage();  // the copy itself leaves the back buffer as the layer
  back.Font = MapLayer.FontAfter;
  back.Brush = MapLayer.BrushAfter;
}
