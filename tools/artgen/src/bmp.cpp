/*
 * Turns drawn Cairo surfaces into plain R, G, B bytes and writes such pictures as 24-bit BMP
 * files. One template walks the surface for both flatteners, which differ only in the rule they
 * pass it for a single pixel. Writing is a separate step: the whole file is built in memory,
 * header first, and goes out in one write.
 */
#include "bmp.hpp"

#include <algorithm>
#include <fstream>

namespace art {

namespace {

// Low byte first, as the format requires on any host: 0x1234 is stored as 34 12. Higher bits are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// A near-key colour would look like the key to a player's eye (and to our asset check): push red up.
void keep_off_key(std::uint8_t* px) {
  // Pixels that flatten_keyed makes transparent return before this call, so the key itself stays
  // pure.
  if (px[1] > 200 && px[0] < 60 && px[2] < 60) px[0] = 60;
}

// Pending drawing must be flushed before the memory is read directly. Rows are found by the
// stride, which may be larger than the width needs.
template <typename PerPixel>
RgbImage flatten(cairo_surface_t* surface, PerPixel per_pixel) {
  cairo_surface_flush(surface);
  RgbImage img;
  img.width = cairo_image_surface_get_width(surface);
  img.height = cairo_image_surface_get_height(surface);
  img.rgb.resize(static_cast<std::size_t>(img.width) * img.height * 3);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < img.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < img.width; ++x) {
      per_pixel(row[x], &img.rgb[(static_cast<std::size_t>(y) * img.width + x) * 3]);
    }
  }
  return img;
}

}  // namespace

bool write_bmp(const std::string& path, const RgbImage& image) {
  // Rounds up to a multiple of four: a width of 5 needs 15 bytes and takes 16.
  const std::uint32_t row_bytes = (image.width * 3 + 3) & ~3u;
  const std::uint32_t pixel_bytes = row_bytes * image.height;
  std::vector<std::uint8_t> out;
  out.reserve(54 + pixel_bytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + pixel_bytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, image.width);
  put32(out, image.height);  // positive: rows stored bottom-up
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // BI_RGB
  put32(out, pixel_bytes);
  put32(out, 3780);  // 96 dpi
  put32(out, 3780);
  put32(out, 0);
  put32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    const std::uint8_t* src = &image.rgb[static_cast<std::size_t>(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      // The format stores blue first.
      out.push_back(src[x * 3 + 2]);
      out.push_back(src[x * 3 + 1]);
      out.push_back(src[x * 3 + 0]);
    }
    for (std::uint32_t pad = image.width * 3; pad < row_bytes; ++pad) out.push_back(0);
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // If the file didn't open, the stream is already in a failed state and the result is false.
  return static_cast<bool>(file);
}

RgbImage flatten_keyed(cairo_surface_t* surface) {
  return flatten(surface, [](std::uint32_t argb, std::uint8_t* px) {
    const std::uint32_t a = argb >> 24;
    // This cut also keeps a zero alpha out of the division below.
    if (a < 128) {
      px[0] = 0;
      px[1] = 255;
      px[2] = 0;
      return;
    }
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t v = (argb >> (16 - 8 * c)) & 0xff;
      // Adding half of alpha rounds to nearest: 64 at alpha 128 becomes (16320 + 64) / 128 = 128.
      px[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    }
    keep_off_key(px);
  });
}

RgbImage flatten_opaque(cairo_surface_t* surface) {
  return flatten(surface, [](std::uint32_t argb, std::uint8_t* px) {
    for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>((argb >> (16 - 8 * c)) & 0xff);
    keep_off_key(px);
  });
}

}  // namespace art
