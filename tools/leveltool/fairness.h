// Whether a level is fair in play, not only on paper: Hard plays Hard on it many times and player 1's
// share of the wins is measured with its 95 % interval.
#pragma once

#include <cstdint>
#include <string>

#include "game/match.h"
#include "map/hex_symmetry.h"
#include "map/level_codec.h"

namespace leveltool {

// A shipped level must give player 1 a share within this band (ends included).
inline constexpr double kFairLow = 0.42, kFairHigh = 0.58;
inline constexpr int kFairnessGames = 400;

struct Interval {
  double low = 0, high = 1;
};

// The Wilson score interval of a share of `successes` in `trials` (z = 1.96: 95 %). Draws count half a
// success, so `successes` may be fractional; with no trials nothing is known: 0 to 1.
Interval WilsonInterval(double successes, int trials, double z = 1.959963984540054);

struct FairnessResult {
  int games = 0, p1Wins = 0, p2Wins = 0, draws = 0;
  long long rounds = 0;  // summed over the games

  double Share() const;  // player 1's wins plus half the draws, over the games
  Interval Interval95() const;
  double MeanRounds() const;
  bool Fair() const;  // Share() within kFairLow..kFairHigh
};

// The same deal seen from the other seat: every tile's element and snakes moved to its image under
// `mirror` (a symmetry of the level taking start 1 to start 2); owners, terrain and life stay.
game::Match MirroredDeal(const game::Match& dealt, const level::HexMapping& mirror);

// Plays `games` games of Hard against Hard. Games come in pairs: the first is dealt from seed
// `seed + i` (i even) and played as the arena plays that seed; the second gets the mirror image of the
// same deal, so each player takes each seat once and the luck of the deal cancels. A level without a
// symmetry is dealt afresh each game. `jobs` threads share the games; the result does not depend on it.
FairnessResult MeasureFairness(const level::LevelData& level, int games, uint32_t seed, int jobs);

// One readable line: the share, its interval, draws, mean rounds, games and the verdict.
std::string DescribeFairness(const std::string& name, const FairnessResult& result);
// The same as a row of the Markdown table in levels/README.md, and that table's heading.
std::string FairnessTableRow(const std::string& name, const FairnessResult& result);
extern const char* const kFairnessTableHeading;

}  // namespace leveltool
