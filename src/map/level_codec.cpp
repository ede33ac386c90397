#include "map/level_codec.h"

#include <algorithm>
#include <cassert>

namespace level {
namespace {

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void WriteU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

DecodeError DecodeLevel(std::span<const uint8_t> bytes, LevelData& out) {
  if (bytes.size() < kHeaderSize) return DecodeError::TooShort;
  LevelData level;
  level.MaxX = ReadU16(bytes, 0);
  level.MaxY = ReadU16(bytes, 2);
  level.Start1X = ReadU16(bytes, 4);
  level.Start1Y = ReadU16(bytes, 6);
  level.Start2X = ReadU16(bytes, 8);
  level.Start2Y = ReadU16(bytes, 10);

  // The length check comes before anything is sized from the header, so a forged header cannot make
  // us allocate gigabytes.
  if (bytes.size() < LevelFileSize(level.MaxX, level.MaxY)) return DecodeError::TooShort;
  if (level.Start1X > level.MaxX || level.Start1Y > level.MaxY || level.Start2X > level.MaxX ||
      level.Start2Y > level.MaxY) {
    return DecodeError::StartOutside;
  }
  const auto cells = bytes.subspan(kHeaderSize, LevelFileSize(level.MaxX, level.MaxY) - kHeaderSize);
  if (std::any_of(cells.begin(), cells.end(), [](uint8_t t) { return t > kMaxTerrain; })) {
    return DecodeError::BadTerrain;
  }

  level.Terrain.assign(cells.begin(), cells.end());
  out = std::move(level);
  return DecodeError::None;
}

std::vector<uint8_t> EncodeLevel(const LevelData& level) {
  assert(level.Terrain.size() == LevelFileSize(level.MaxX, level.MaxY) - kHeaderSize);
  std::vector<uint8_t> out;
  out.reserve(kHeaderSize + level.Terrain.size());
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
