// The opponents' insides: whole turns and how a board is valued.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/rules.h"

namespace ai {

// A turn without its end: at most one attack and one regrouping (an exchange,
// or a pick-up and its drop), in the order they are played.
struct Turn {
  game::Command Moves[3];
  uint8_t Count = 0;
  void Add(const game::Command& c) { Moves[Count++] = c; }
};

// Plays the turn and its end on `match` (no events).
void PlayTurn(game::Match& match, const Turn& turn);

struct TurnLimits {
  bool Regroup = true;   // consider regroupings at all
  int BeforeAttack = 3;  // regroupings onto the attacking tile tried per attack
  int AfterAttack = 3;   // regroupings onto a taken tile tried per attack
  int Alone = 3;         // regroupings kept to play with any attack
};

// Whole turns worth considering from `match` (not carrying, not over): the
// empty turn first, every attack, and the regroupings that feed an attack,
// fill a taken tile, strengthen a front or save snakes from a vanishing
// tile, alone and with each attack. `score` values a match after the turn
// for the player to move; it prunes the regroupings.
using Score = std::function<double(const game::Match&)>;
void ListTurns(const game::Match& match, const TurnLimits& limits, const Score& score,
               std::vector<Turn>& out);

// How good `match` (at a turn change, not over) is for `player`: the board
// after the coming round end; with `threats`, the best attack each side could
// make on its next turn; with `space`, the fresh land each side would reach
// before the other.
struct Weights {
  bool Threats = true;
  double Ours = 0.8;    // share of the opponent's best next attack counted against us
  double Theirs = 0.3;  // share of our best next attack counted for us
  double Space = 0;     // per fresh tile a side reaches before the other (0: not looked at)
  int Reach = 6;        // steps that race looks ahead
};
double Evaluate(const game::Match& match, uint8_t player, const Weights& weights);

// The value of a decided game: winning sooner is better.
inline constexpr double kWin = 1e6;

}  // namespace ai
