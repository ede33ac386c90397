#include "ai/headless_game.h"

#include <chrono>

namespace ai {

GameResult PlayGame(const level::LevelData& level, Strength p1, Strength p2, uint32_t seed,
                    game::History* record) {
  TRandom deal;
  deal.Seed(seed);
  return PlayMatch(game::SetUp(level, deal), p1, p2, seed, record);
}

GameResult PlayMatch(game::Match m, Strength p1, Strength p2, uint32_t seed, game::History* record) {
  if (record) record->Reset(m);
  // Each side its own generator, apart from the deal's.
  Opponent players[3] = {Opponent(p1, 0), Opponent(p1, seed * 2u + 1u), Opponent(p2, seed * 2u + 2u)};
  GameResult result;
  while (!m.Over && m.Round <= kRoundLimit) {
    const uint8_t side = m.Player;
    const auto start = std::chrono::steady_clock::now();
    const game::Command c = players[side].Next(m);
    result.ThinkMs[side] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (record) {
      game::Match before;
      if (c.Kind == game::CommandKind::EndTurn) {
        before.Player = m.Player;
      } else {
        before = m;
      }
      record->Record(std::move(before), c);
    }
    game::Apply(m, c, nullptr);
  }
  result.Winner = m.Over ? m.Winner : 0;
  result.RoundLimit = !m.Over;
  result.Rounds = m.Over ? m.Round : kRoundLimit;
  return result;
}

}  // namespace ai
