/*
 * Turns level files into LevelData and back. DecodeLevel lets DecodeHeader settle the size and the
 * starts, then checks the terrain bytes and only then copies them. Both decoders work on a local
 * level and move it into `out` at the end, which is how a failure leaves the caller's data alone.
 * EncodeLevel writes the same layout without checking starts or terrain values.
 */
#include "map/level_codec.h"

#include <algorithm>
#include <cassert>

namespace level {
namespace {

// The low byte comes first: 0x2C, 0x01 reads as 44 + 256 = 300. The caller makes sure that `offset
// + 1` is in range.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void WriteU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

DecodeError DecodeHeader(std::span<const uint8_t, kHeaderSize> header, uint64_t fileSize, LevelData& out) {
  LevelData level;
  level.MaxX = ReadU16(header, 0);
  level.MaxY = ReadU16(header, 2);
  level.Start1X = ReadU16(header, 4);
  level.Start1Y = ReadU16(header, 6);
  level.Start2X = ReadU16(header, 8);
  level.Start2Y = ReadU16(header, 10);
  // The length check comes before anything is sized from the header, so a forged header cannot make
  // us allocate gigabytes.
  if (fileSize < LevelFileSize(level.MaxX, level.MaxY)) return DecodeError::TooShort;
  // MaxX and MaxY are the last valid indices, so a start equal to them is still inside.
  if (level.Start1X > level.MaxX || level.Start1Y > level.MaxY || level.Start2X > level.MaxX ||
      level.Start2Y > level.MaxY) {
    return DecodeError::StartOutside;
  }
  out = std::move(level);
  return DecodeError::None;
}

bool CellsValid(std::span<const uint8_t> cells) {
  return std::none_of(cells.begin(), cells.end(), [](uint8_t t) { return t > kMaxTerrain; });
}

DecodeError DecodeLevel(std::span<const uint8_t> bytes, LevelData& out) {
  if (bytes.size() < kHeaderSize) return DecodeError::TooShort;
  LevelData level;
  if (const DecodeError e = DecodeHeader(bytes.first<kHeaderSize>(), bytes.size(), level);
      e != DecodeError::None) {
    return e;
  }
  // The header check has proved that this range exists. MaxX = 3 and MaxY = 2 give 4 * 3 = 12
  // cells.
  const auto cells = bytes.subspan(kHeaderSize, LevelFileSize(level.MaxX, level.MaxY) - kHeaderSize);
  if (!CellsValid(cells)) return DecodeError::BadTerrain;
  level.Terrain.assign(cells.begin(), cells.end());
  out = std::move(level);
  return DecodeError::None;
}

std::vector<uint8_t> EncodeLevel(const LevelData& level) {
  assert(level.Terrain.size() == LevelFileSize(level.MaxX, level.MaxY) - kHeaderSize);
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + level.Terrain.size());
  // This order must match the offsets 0 to 10 read in DecodeHeader.
  for (uint16_t v : {level.MaxX, level.MaxY, level.Start1X, level.Start1Y, level.Start2X, level.Start2Y}) {
    WriteU16(out, v);
  }
  out.insert(out.end(), level.Terrain.begin(), level.Terrain.end());
  return out;
}

const char* DescribeError(DecodeError e) {
  switch (e) {
    case DecodeError::None:
      return "ok";
    case DecodeError::TooShort:
      return "file too short for the size in its header";
    case DecodeError::StartOutside:
      return "a starting cell lies outside the grid";
    case DecodeError::BadTerrain:
      return "a cell holds a terrain value above 9";
  }
  return "unknown error";
}

}  // namespace level
