// Computer opponents. They play through the rules core only: each command
// they give is one of game::LegalCommands for the match they are shown, so a
// computer can never do what a person could not. No SDL, no window.
//
//   ai::Opponent cpu(ai::Strength::Hard, seed);
//   while (!m.Over) game::Apply(m, cpu.Next(m), nullptr);
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/random.h"
#include "game/rules.h"

namespace ai {

// Easy: a random attack it can win, no regrouping. Greedy: the attack that
// leaves the most snakes, no regrouping (a yardstick, not offered to players).
// Normal: the best whole turn by the board after it, the fresh land close by
// included. Hard: its best whole turns each played out several turns
// further by both sides, valued with the threats after the round end.
enum class Strength : uint8_t { Easy, Normal, Greedy, Hard };

const char* Name(Strength strength);  // "easy", "normal", "greedy", "hard"
std::optional<Strength> ParseStrength(std::string_view name);

// A whole turn: the commands in order, the end of the turn last.
using Plan = std::vector<game::Command>;

// A search given a stop flag reads it between its playouts and their turns: once set, it ends soon
// with a legal turn (not its best), for a result that is no longer wanted. Unset, or not given, it
// changes nothing of the search.
using Stop = const std::atomic<bool>*;

// The turn `strength` would play from `match` (which may be part-way through
// its turn). Deterministic for the generator's state; draws from it only for
// Easy and to break ties.
Plan ChooseTurn(const game::Match& match, Strength strength, TRandom& random, Stop stop = nullptr);

// Hard's judgement of a turn played from `start` (a turn start, not over)
// that left `after` (the match at the next turn start), by the search and
// evaluation Hard plays with: its own turn from `start` and both values, for
// the player to move at `start`. `random` breaks ties as Hard's does.
struct Judgement {
  Plan Best;  // Hard's turn, its end included
  double BestValue = 0;
  double Value = 0;  // of the turn played; the same as BestValue when it left Hard's board
};
Judgement JudgeTurn(const game::Match& start, const game::Match& after, TRandom& random, Stop stop = nullptr);

// One computer player. It plans a whole turn when its turn starts and gives
// it out one command at a time; if the match is not what it expects (a
// person took over, a game was loaded) it plans again from what it is shown.
class Opponent {
 public:
  Opponent(Strength strength, uint32_t seed);
  Strength Kind() const { return strength_; }
  // The next command for the player to move; always legal in `match`.
  // The match must not be over.
  game::Command Next(const game::Match& match);

  // The same in two steps, so that the slow one can run on another thread:
  // whether Next would plan a turn for `match` now, the planning itself (on
  // copies; it touches nothing of this player), and taking the plan in.
  struct Thought {
    Plan Turn;
    TRandom Random;  // the generator after planning
  };
  bool NeedsPlan(const game::Match& match) const;
  Thought Think(const game::Match& match, Stop stop = nullptr) const;
  void Adopt(Thought thought, const game::Match& match);  // `match`: what it was planned for

 private:
  Strength strength_;
  TRandom random_;
  Plan plan_;
  size_t step_ = 0;
  game::Match expected_;
  bool planned_ = false;
};

}  // namespace ai
