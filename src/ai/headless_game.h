// A whole game between two computers with no window: for the arena, the
// level fairness check and tests.
#pragma once
#include <cstdint>

#include "ai/opponent.h"
#include "game/history.h"
#include "map/level_codec.h"

namespace ai {

// A game still running when this round is over stops as a draw.
inline constexpr int kRoundLimit = 500;

struct GameResult {
  uint8_t Winner = 0;  // 0 nobody (a draw by the round limit too), 1 or 2
  int Rounds = 0;      // the round the game ended in
  bool RoundLimit = false;
  double ThinkMs[3] = {0, 0, 0};  // time each side spent choosing, by player
};

// Deals `level` from a generator seeded with `seed` (as the window deals)
// and lets the two strengths play it out. Each side's choices are seeded
// from `seed` too, so the same arguments play the same game. With `record`,
// every command is recorded there (for a saved game).
GameResult PlayGame(const level::LevelData& level, Strength p1, Strength p2, uint32_t seed,
                    game::History* record = nullptr);

// The same from a match already dealt (the fairness check deals a game and its
// mirror image); `seed` seeds the two sides' choices only.
GameResult PlayMatch(game::Match match, Strength p1, Strength p2, uint32_t seed,
                     game::History* record = nullptr);

}  // namespace ai
