// The game's own levels, read from the built game folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "map/level_io.h"

// Level<n>.gjl decoded; its file's bytes go to `bytes` when given.
inline level::LevelData ShippedLevel(int n, std::vector<uint8_t>* bytes = nullptr) {
  std::vector<uint8_t> read;
  level::LevelData level;
  const std::string path = std::string(KESSARINE_GAME_DIR) + "/Level/Level" + std::to_string(n) + ".gjl";
  EXPECT_TRUE(level::ReadLevelFile(path, read)) << path;
  EXPECT_EQ(level::DecodeLevel(read, level), level::DecodeError::None) << path;
  if (bytes) *bytes = std::move(read);
  return level;
}
