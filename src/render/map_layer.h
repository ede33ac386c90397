// The map view's still layer: the background and the tiles with their counts,
// icons and signs, kept in a picture of its own and drawn again only when
// something it shows has changed. Everything its drawing reads is kept with it
// (`TMapLayerKey`), so an equal key means equal pixels.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/grid.h"
#include "toolkit/bitmap.h"

struct TMapLayerKey {
  bool EditMode = false;
  uint8_t ViewCols = 0, ViewRows = 0, WarnPhase = 0;
  int ScrollX = 0, ScrollY = 0, MaxX = 0, MaxY = 0;
  int Width = 0, Height = 0;
  // The canvas as the layer's drawing finds it: the font's face is not set by it.
  std::string FontName;
  int FontSize = 0;
  tk::Color FontColour, BrushColour;
  tk::BrushStyle BrushStyle = tk::BrushStyle::Solid;
  std::vector<const tk::Bitmap*> Pictures;
  std::vector<TCell> Cells;  // the cells in view, column by column
  bool operator==(const TMapLayerKey&) const = default;
};

struct TMapLayer {
  tk::Bitmap Picture;
  std::optional<TMapLayerKey> Shown;
  // The canvas as the layer's drawing left it, given to the back buffer on every copy.
  tk::FontSpec FontAfter;
  tk::BrushSpec BrushAfter;
};
