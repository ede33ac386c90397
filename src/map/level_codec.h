// Level files (.gjl): a 12-byte header of six little-endian u16 (MaxX, MaxY, Start1X, Start1Y, Start2X,
// Start2Y), then the terrain of every cell, column by column.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace level {

struct LevelData {
  uint16_t MaxX = 0, MaxY = 0, Start1X = 0, Start1Y = 0, Start2X = 0, Start2Y = 0;
  std::vector<uint8_t> Terrain;  // column-major: cell (x, y) at x * (MaxY + 1) + y
};

enum class DecodeError { None, TooShort, StartOutside, BadTerrain };

inline constexpr size_t kHeaderSize = 12;
inline constexpr uint8_t kMaxTerrain = 9;

// Bytes a level of this size takes on disk; 64-bit so that 65536 x 65536 cannot wrap.
inline uint64_t LevelFileSize(uint16_t maxX, uint16_t maxY) {
  return kHeaderSize + (uint64_t{maxX} + 1) * (uint64_t{maxY} + 1);
}

// Checks a level's 12 header bytes against the size of the whole file (too short before a start
// outside); on success fills every field of `out` but `Terrain`. Allocates nothing.
DecodeError DecodeHeader(std::span<const uint8_t, kHeaderSize> header, uint64_t fileSize, LevelData& out);

// Whether every cell holds a terrain value of 0..9.
bool CellsValid(std::span<const uint8_t> cells);

// Checks the whole input before filling `out`; `out` is untouched on failure.
// Never allocates before the length is checked. Bytes after the last cell are ignored.
DecodeError DecodeLevel(std::span<const uint8_t> bytes, LevelData& out);

// `level.Terrain` must hold (MaxX + 1) * (MaxY + 1) cells.
std::vector<uint8_t> EncodeLevel(const LevelData& level);

const char* DescribeError(DecodeError e);  // short English reason, for the level tool

}  // namespace level
