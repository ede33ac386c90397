// The largest shipped level, dealt with a fixed seed: the game the online
// benchmarks play.
#pragma once
#include <string>

#include "game/saved_game.h"
#include "map/level_io.h"

inline game::SavedGame DealtLevel10() {
  game::SavedGame g;
  level::LevelData level;
  level::ReadLevelFile(std::string(KESSARINE_GAME_DIR) + "/Level/Level10.gjl", g.LevelBytes);
  level::DecodeLevel(g.LevelBytes, level);
  TRandom deal;
  deal.Seed(3);
  g.Seed = 3;
  g.Record.Reset(game::SetUp(level, deal));
  return g;
}
