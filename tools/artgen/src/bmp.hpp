// 24-bit Windows bitmap output, and the colour-key flattening of drawn pictures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Pixels as R, G, B bytes, rows from the top.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

// Uncompressed, BITMAPINFOHEADER, rows bottom-up padded to 4 bytes. False if the file cannot be written.
bool write_bmp(const std::string& path, const RgbImage& image);

// Every pixel less than half covered becomes the key colour (pure green), every other one fully opaque
// with its colour un-premultiplied: hard silhouette, anti-aliased inside. Colours near the key are
// nudged away from it so that no fringe of almost-key pixels can show.
RgbImage flatten_keyed(cairo_surface_t* surface);
// Opaque pictures; pure key green is nudged so that nothing is keyed by accident.
RgbImage flatten_opaque(cairo_surface_t* surface);

}  // namespace art
