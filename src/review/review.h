// Hard's review of a game: every whole turn valued by Hard's own search
// against Hard's best turn from the same match, and graded by the loss.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "game/history.h"
#include "game/rules.h"

namespace review {

enum class Grade : uint8_t { Best, Good, Inaccuracy, Mistake, Blunder };
const char* Name(Grade grade);  // "best", "good", "inaccuracy", "mistake", "blunder"

// Losses (in Hard's evaluation units, from the mover's side) from which a turn
// is an inaccuracy, a mistake, a blunder; calibrated on Hard-against-Easy
// games (docs/opponent.md): an inaccuracy gives away about a tile's worth.
struct Thresholds {
  double Inaccuracy = 6;
  double Mistake = 20;
  double Blunder = 60;
};
inline constexpr Thresholds kThresholds{};
// Best only for no loss at all: the played turn did as well as Hard's.
Grade GradeOf(double loss, const Thresholds& thresholds = kThresholds);

struct TurnReview {
  size_t First = 0, End = 0;  // the turn's commands in the record, [First, End), its end last
  uint16_t Round = 0;
  uint8_t Player = 0;
  std::vector<game::Command> Played, Best;  // both end with the end of the turn
  double Value = 0, BestValue = 0;          // for the mover, after the played turn and after Hard's
  double Loss = 0;                          // BestValue - Value, never below 0
  Grade Graded = Grade::Best;
  // Value after the played turn for player 1 (the advantage chart's point).
  double Advantage() const { return Player == 1 ? Value : -Value; }
};

// Every whole turn of `record` (a turn left unfinished at the end is not
// one), in order. `stop`, when given, is read between turns and inside Hard's
// search of each: once set, the turns reviewed whole so far are returned.
std::vector<TurnReview> ReviewGame(const game::History& record, ai::Stop stop = nullptr);
// One turn: `start` the match at its start, `played` its commands.
TurnReview ReviewTurn(const game::Match& start, const std::vector<game::Command>& played,
                      ai::Stop stop = nullptr);

struct PlayerSummary {
  int Turns = 0, Inaccuracies = 0, Mistakes = 0, Blunders = 0;
  double MeanLoss = 0;
  double Accuracy = 100;  // percent of turns below the inaccuracy threshold
};
// By player (index 0 unused).
void Summarise(const std::vector<TurnReview>& turns, PlayerSummary out[3]);

// The turn that decided the game for `winner` (1 or 2): the one after which
// the advantage stayed on the winner's side, and among those the biggest
// swing towards the winner. Nothing without a winner or turns.
std::optional<size_t> DecidingTurn(const std::vector<TurnReview>& turns, uint8_t winner);

// The command lines of the tool: one object per turn, and the summary.
std::string TurnJson(const TurnReview& turn);
std::string SummaryJson(const std::vector<TurnReview>& turns, uint8_t winner);

}  // namespace review
