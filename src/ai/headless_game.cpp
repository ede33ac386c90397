#include "ai/headless_game.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ai {

GameResult PlayGame(const level::LevelData& level, Strength p1, Strength p2, uint32_t seed,
                    game::History* record) {
  TRandom deal;
  deal.Seed(seed);
  game::Match m = game::SetUp(level, deal);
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
    if (std::getenv("KT_TRACE")) {
      auto name = [](const game::Command& k) {
        const char* n[] = {"att", "swp", "pick", "drop", "back", "end"};
        return std::string(n[int(k.Kind)]) + "(" + std::to_string(k.A.X) + "," + std::to_string(k.A.Y) + ")" +
               (k.Kind == game::CommandKind::Attack || k.Kind == game::CommandKind::Exchange
                    ? "(" + std::to_string(k.B.X) + "," + std::to_string(k.B.Y) + ")"
                    : "");
      };
      std::fprintf(stderr, "%s ", name(c).c_str());
      if (c.Kind == game::CommandKind::EndTurn) {
        int t[3] = {0, 0, 0}, u[3] = {0, 0, 0};
        for (int x = 0; x < m.Columns(); ++x)
          for (int y = 0; y < m.Rows(); ++y)
            if (m.Board[x][y].Terrain && m.Board[x][y].Owner) {
              ++t[m.Board[x][y].Owner];
              u[m.Board[x][y].Owner] += m.Board[x][y].Units;
            }
        std::fprintf(stderr, "| p%d(%s) r%d tiles %d/%d units %d/%d\n", side, Name(side == 1 ? p1 : p2), m.Round,
                     t[1], t[2], u[1], u[2]);
      }
    }
  }
  result.Winner = m.Over ? m.Winner : 0;
  result.RoundLimit = !m.Over;
  result.Rounds = m.Over ? m.Round : kRoundLimit;
  return result;
}

}  // namespace ai
