/*
 * Plays a match to its end by asking the side to move for one command at a time, timing the
 * answer, checking it against the rules and only then applying it. PlayGame deals the board and
 * PlayMatch builds the two seeded computers, each handing on to PlaySides, which holds the loop.
 * Both sides are told the result before it returns.
 */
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
  // Each side its own generator, apart from the deal's.
  OpponentSide first(p1, seed * 2u + 1u), second(p2, seed * 2u + 2u);
  return PlaySides(std::move(m), first, second, record);
}

GameResult PlaySides(game::Match m, Side& p1, Side& p2, game::History* record) {
  if (record) record->Reset(m);
  Side* sides[3] = {nullptr, &p1, &p2};
  GameResult result;
  while (!m.Over && m.Round <= kRoundLimit) {
    const uint8_t side = m.Player;
    const auto start = std::chrono::steady_clock::now();
    const std::optional<game::Command> c = sides[side]->Next(m, record);
    result.ThinkMs[side] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::string why;
    if (!c) {
      why = sides[side]->Failure();
    } else if (const game::Reason r = game::Legal(m, *c); r != game::Reason::Ok) {
      why = std::string("an illegal command: ") + game::Describe(r);
    }
    // Failure() is empty unless a side overrides it, so a missing command is tested for by itself;
    // otherwise *c below would read an empty optional.
    if (!why.empty() || !c) {
      result.Forfeited = side;
      result.ForfeitReason = why.empty() ? "gave no command" : why;
      result.Winner = uint8_t(3 - side);
      result.Rounds = m.Round;
      p1.GameOver(result.Winner, result.Rounds);
      p2.GameOver(result.Winner, result.Rounds);
      return result;
    }
    if (record) {
      record->Play(m, *c);
    } else {
      game::Apply(m, *c, nullptr);
    }
  }
  result.Winner = m.Over ? m.Winner : 0;
  result.RoundLimit = !m.Over;
  // Round 500 is still played; the loop stops with m.Round at 501, so the limit is reported
  // instead.
  result.Rounds = m.Over ? m.Round : kRoundLimit;
  p1.GameOver(result.Winner, result.Rounds);
  p2.GameOver(result.Winner, result.Rounds);
  return result;
}

}  // namespace ai
