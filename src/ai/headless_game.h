// A whole game between two computers with no window: for the arena, the
// level fairness check and tests.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
  uint8_t Forfeited = 0;          // the player who lost by forfeit (0: none)
  std::string ForfeitReason;
};

// One side of a headless game: the next command for the player to move, or
// nothing when the side gives the game up (an outside engine that answered
// late, garbage or an illegal command); Failure() then says why. `record` is
// the game so far when the caller keeps one, else null.
class Side {
 public:
  virtual ~Side() = default;
  virtual std::optional<game::Command> Next(const game::Match& match, const game::History* record) = 0;
  virtual std::string Failure() const { return {}; }
  // Told once when the game is over (an engine is told the result; 0: a draw).
  virtual void GameOver(uint8_t /*winner*/, int /*rounds*/) {}
};

// A side played by one of our own computers.
class OpponentSide : public Side {
 public:
  OpponentSide(Strength strength, uint32_t seed) : opponent_(strength, seed) {}
  std::optional<game::Command> Next(const game::Match& match, const game::History*) override {
    return opponent_.Next(match);
  }

 private:
  Opponent opponent_;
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

// The same with any two sides. A command a side gives that the rules refuse
// loses the game for that side, as does giving none.
GameResult PlaySides(game::Match match, Side& p1, Side& p2, game::History* record = nullptr);

}  // namespace ai
