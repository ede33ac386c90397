// The text form of a level that designers write (see levels/README.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "map/level_codec.h"

namespace leveltool {

struct SourceError {
  int line = 0;  // 1-based; 0 when the error belongs to no single line
  std::string message;
};

struct LevelSource {
  std::string name, idea;
  level::LevelData level;
  int start1Line = 0, start2Line = 0;
  std::vector<int> rowLines;  // the source line of every grid row
  std::vector<SourceError> errors;
  bool ok() const { return errors.empty(); }
};

LevelSource ParseLevelSource(std::string_view text);

// The character a source uses for a terrain value: '.' for a hole, '1'..'9' for tiles.
char TerrainChar(uint8_t terrain);

}  // namespace leveltool
