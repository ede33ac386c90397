/*
 * Estimates whether a level favours one player by letting two equally strong computer players meet
 * many times. Games run on several threads, each result lands in its own slot, and the slots are
 * summed once all threads have joined. Where the level has a symmetry, every second game is played
 * from a mirrored deal to balance the luck of the start. The totals then feed the share, interval,
 * verdict and the two text forms.
 */
#include "fairness.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "ai/headless_game.h"
#include "level_rules.h"

namespace leveltool {

// Wilson score interval for a proportion, which stays usable near 0 and 1. Successes may be
// fractional because a draw counts as half. With z = 2, 168 of 400 gives about 0.372 to 0.470;
// without trials nothing is known, so the answer is the full 0 to 1.
Interval WilsonInterval(double successes, int trials, double z) {
  if (trials <= 0) return {0, 1};
  const double n = trials, p = successes / n, z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double FairnessResult::Share() const {
  return games ? (p1Wins + 0.5 * draws) / games : 0;
}

Interval FairnessResult::Interval95() const {
  return WilsonInterval(p1Wins + 0.5 * draws, games);
}

double FairnessResult::MeanRounds() const {
  return games ? double(rounds) / games : 0;
}

bool FairnessResult::Fair() const {
  // Compared in whole games, so 168 of 400 (exactly 42 %) is not lost to rounding.
  const double twice = 2.0 * p1Wins + draws;
  // Both bounds count as fair, and without games the verdict is unfair.
  return games > 0 && twice >= 2 * kFairLow * games - 1e-9 && twice <= 2 * kFairHigh * games + 1e-9;
}

game::Match MirroredDeal(const game::Match& dealt, const level::HexMapping& mirror) {
  game::Match m = dealt;
  for (int x = 0; x < dealt.Columns(); ++x) {
    for (int y = 0; y < dealt.Rows(); ++y) {
      // Reads from the original and writes to the copy, so a cell already overwritten is never
      // read again. Only element and units move; the rest of the board stays as dealt.
      const TCell& from = dealt.Board[x][y];
      if (from.Terrain == 0) continue;
      const level::GridCell image = level::ApplyMapping(mirror, {x, y});
      TCell& to = m.Board[image.x][image.y];
      to.Element = from.Element;
      to.Units = from.Units;
    }
  }
  return m;
}

FairnessResult MeasureFairness(const level::LevelData& level, int games, uint32_t seed, int jobs) {
  const std::optional<level::HexMapping> mirror = FindSymmetryMapping(level);
  std::vector<ai::GameResult> results(size_t(std::max(games, 0)));
  std::atomic<int> next{0};
  // Games are claimed by index and stored by index, so any number of threads gives the same results.
  const auto work = [&] {
    // The atomic step hands each index to one thread only, so the slots need no lock.
    for (int i; (i = next++) < games;) {
      const uint32_t gameSeed = seed + uint32_t(i);
      if (i % 2 == 0 || !mirror) {
        results[size_t(i)] = ai::PlayGame(level, ai::Strength::Hard, ai::Strength::Hard, gameSeed);
        continue;
      }
      TRandom deal;
      // An odd game deals from the seed of the even game before it: with seed 100, game 1 deals
      // from 100 but plays with 101.
      deal.Seed(gameSeed - 1);
      results[size_t(i)] = ai::PlayMatch(MirroredDeal(game::SetUp(level, deal), *mirror), ai::Strength::Hard,
                                         ai::Strength::Hard, gameSeed);
    }
  };
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread works too; with one job no helper is created.
  for (int j = 1; j < std::min(jobs, games); ++j) helpers.emplace_back(work);
  work();
  for (std::thread& t : helpers) t.join();

  FairnessResult r;
  r.games = int(results.size());
  for (const ai::GameResult& g : results) {
    r.p1Wins += g.Winner == 1;
    r.p2Wins += g.Winner == 2;
    r.draws += g.Winner == 0;
    r.rounds += g.Rounds;
  }
  return r;
}

std::string DescribeFairness(const std::string& name, const FairnessResult& r) {
  const Interval ci = r.Interval95();
  char line[160];
  std::snprintf(line, sizeof line,
                ": player 1 %.1f %% (95 %% interval %.1f-%.1f %%), draws %d, mean rounds %.1f, %d games: %s",
                100 * r.Share(), 100 * ci.low, 100 * ci.high, r.draws, r.MeanRounds(), r.games,
                r.Fair() ? "fair" : "UNFAIR, outside 42-58 %");
  // The name is joined outside the fixed buffer, so its length cannot cut the figures short.
  return name + line;
}

}  // namespace leveltool

namespace leveltool {

const char* const kFairnessTableHeading =
    "| level | player 1 wins | 95 % interval | draws | mean rounds | games | verdict |\n"
    "|---|---|---|---|---|---|---|";

std::string FairnessTableRow(const std::string& name, const FairnessResult& r) {
  const Interval ci = r.Interval95();
  char row[160];
  // The columns must keep the order of the heading above; the caller supplies line breaks.
  std::snprintf(row, sizeof row, " | %.1f %% | %.1f-%.1f %% | %d | %.1f | %d | %s |", 100 * r.Share(),
                100 * ci.low, 100 * ci.high, r.draws, r.MeanRounds(), r.games, r.Fair() ? "fair" : "UNFAIR");
  return "| " + name + row;
}

}  // namespace leveltool
