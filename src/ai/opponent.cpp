#include "ai/opponent.h"

#include <algorithm>

#include "ai/search.h"

namespace ai {

namespace {

using game::Command;
using game::CommandKind;

// Hard looks at the best few of its own turns in full, each against every
// reply the opponent would consider. The limit is counted in positions, not
// time, so a turn is the same on every machine.
constexpr int kRepliesChecked = 8;
constexpr int kNodeBudget = 40000;

// Attacks that take their target, with the snakes the attacker keeps.
std::vector<std::pair<Command, int>> WinningAttacks(const game::Match& m) {
  std::vector<std::pair<Command, int>> out;
  if (!m.MoveAvailable) return out;
  for (const Command& c : game::LegalCommands(m)) {
    if (c.Kind != CommandKind::Attack) continue;
    TCell a = m.At(c.A), b = m.At(c.B);
    if (game::Fight(a, b, m.Player)) out.push_back({c, a.Units});
  }
  return out;
}

// The index of the best score; equal best scores are drawn at random.
size_t PickBest(const std::vector<double>& scores, TRandom& random) {
  const double best = *std::max_element(scores.begin(), scores.end());
  std::vector<size_t> tied;
  for (size_t i = 0; i < scores.size(); ++i)
    if (scores[i] == best) tied.push_back(i);
  return tied[random.R(uint32_t(tied.size()))];
}

Turn SearchTurn(const game::Match& m, bool hard, TRandom& random) {
  const uint8_t me = m.Player;
  const Weights weights{hard, 0.8, 0.3};
  const TurnLimits limits;
  auto scoreFor = [&](uint8_t player) {
    return [player, weights](const game::Match& after) { return Evaluate(after, player, weights); };
  };
  std::vector<Turn> turns;
  ListTurns(m, limits, scoreFor(me), turns);
  std::vector<double> scores(turns.size());
  for (size_t i = 0; i < turns.size(); ++i) {
    game::Match after = m;
    PlayTurn(after, turns[i]);
    scores[i] = Evaluate(after, me, weights);
  }
  if (!hard) return turns[PickBest(scores, random)];

  // The best turns by that first look, each answered by the opponent's
  // replies: a turn is worth what the opponent's best reply leaves.
  std::vector<size_t> order(turns.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  const uint8_t them = uint8_t(3 - me);
  std::vector<double> deep(turns.size(), -2 * kWin);
  std::vector<Turn> replies;
  int nodes = 0;
  double best = -2 * kWin;
  for (size_t k = 0; k < order.size() && k < size_t(kRepliesChecked) && nodes < kNodeBudget; ++k) {
    const size_t i = order[k];
    game::Match after = m;
    PlayTurn(after, turns[i]);
    if (after.Over) {
      deep[i] = Evaluate(after, me, weights);
      best = std::max(best, deep[i]);
      continue;
    }
    ListTurns(after, limits, scoreFor(them), replies);
    double worst = 2 * kWin;
    for (const Turn& r : replies) {
      game::Match answered = after;
      PlayTurn(answered, r);
      ++nodes;
      worst = std::min(worst, Evaluate(answered, me, weights));
      if (worst <= best) break;  // already no better than a turn in hand
    }
    deep[i] = worst;
    best = std::max(best, worst);
  }
  return turns[PickBest(deep, random)];
}

}  // namespace

const char* Name(Strength s) {
  switch (s) {
    case Strength::Easy:
      return "easy";
    case Strength::Normal:
      return "normal";
    case Strength::Greedy:
      return "greedy";
    case Strength::Hard:
      return "hard";
  }
  return "hard";
}

std::optional<Strength> ParseStrength(std::string_view name) {
  for (Strength s : {Strength::Easy, Strength::Normal, Strength::Greedy, Strength::Hard})
    if (name == Name(s)) return s;
  return std::nullopt;
}

Plan ChooseTurn(const game::Match& match, Strength strength, TRandom& random) {
  Plan plan;
  if (match.Over) return plan;
  game::Match m = match;
  if (m.Carrying.Active()) {
    plan.push_back(Command::PutBack());
    game::Apply(m, plan.back(), nullptr);
  }
  switch (strength) {
    case Strength::Easy: {
      const auto winners = WinningAttacks(m);
      if (!winners.empty()) plan.push_back(winners[random.R(uint32_t(winners.size()))].first);
      break;
    }
    case Strength::Greedy: {
      const auto winners = WinningAttacks(m);
      auto most = std::max_element(winners.begin(), winners.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
      if (most != winners.end()) plan.push_back(most->first);
      break;
    }
    case Strength::Normal:
    case Strength::Hard: {
      const Turn t = SearchTurn(m, strength == Strength::Hard, random);
      plan.insert(plan.end(), t.Moves, t.Moves + t.Count);
      break;
    }
  }
  plan.push_back(Command::EndTurn());
  return plan;
}

Opponent::Opponent(Strength strength, uint32_t seed) : strength_(strength) {
  random_.Seed(seed);
}

Command Opponent::Next(const game::Match& match) {
  if (!planned_ || step_ >= plan_.size() || !(match == expected_)) {
    plan_ = ChooseTurn(match, strength_, random_);
    step_ = 0;
    planned_ = true;
  }
  Command c = step_ < plan_.size() ? plan_[step_] : Command::EndTurn();
  // Only ever a command the rules list now; a plan gone stale ends the turn.
  const std::vector<Command> legal = game::LegalCommands(match);
  if (legal.empty()) return Command::EndTurn();  // the game is over: nothing is legal
  if (std::find(legal.begin(), legal.end(), c) == legal.end()) {
    c = Command::EndTurn();
    if (match.Carrying.Active()) c = Command::PutBack();
    if (std::find(legal.begin(), legal.end(), c) == legal.end()) c = legal.back();
  }
  ++step_;
  expected_ = match;
  game::Apply(expected_, c, nullptr);
  if (c.Kind == CommandKind::EndTurn) planned_ = false;
  return c;
}

}  // namespace ai
