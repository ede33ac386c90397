#include "ai/opponent.h"

#include <algorithm>

#include "ai/search.h"

namespace ai {

namespace {

using game::Command;
using game::CommandKind;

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

// Hard's search: whole turns to kDepth plies (its own turn, the reply, ...),
// the best kWidth of its own turns by a first look searched further and every
// reply considered. kDepth 3 was measured and played no better at eight
// times the work. The limit is counted in positions, not time, so a turn is
// the same on every machine.
constexpr int kDepth = 2;
constexpr size_t kWidth = 8;
constexpr int kNodeBudget = 40000;
constexpr Weights kHardWeights{true, 0.8, 0.3, 5.0, 6};
// Normal looks at no threats and only two steps into the race for fresh
// land: enough not to walk into a pocket of spent land, which is how Easy's
// random attacks used to beat it a quarter of the time, while Hard still
// outplays it (both measured, docs/opponent.md).
constexpr Weights kNormalWeights{false, 0.8, 0.3, 2.5, 2};

// Alpha-beta over whole turns, valued for the root player throughout.
struct Searcher {
  uint8_t Root;
  Weights W;
  TurnLimits Limits;
  int Nodes = 0;

  // The turns from `m` with their boards and first values, best first for the mover.
  void Children(const game::Match& m, std::vector<Turn>& turns, std::vector<game::Match>& boards,
                std::vector<double>& values, std::vector<size_t>& order) {
    const uint8_t mover = m.Player;
    const Weights w = W;
    ListTurns(
        m, Limits, [mover, w](const game::Match& after) { return Evaluate(after, mover, w); }, turns);
    boards.assign(turns.size(), m);
    values.resize(turns.size());
    for (size_t i = 0; i < turns.size(); ++i) {
      PlayTurn(boards[i], turns[i]);
      values[i] = Evaluate(boards[i], Root, W);
      ++Nodes;
    }
    order.resize(turns.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const bool mine = mover == Root;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return mine ? values[a] > values[b] : values[a] < values[b];
    });
  }

  double Search(const game::Match& m, int depth, double alpha, double beta) {
    if (m.Over || depth == 0) return Evaluate(m, Root, W);
    const bool mine = m.Player == Root;
    if (depth == 1 || Nodes >= kNodeBudget) {
      // The last ply: every turn valued as it stands, stopping once one
      // makes this position no better for the player above than one in hand.
      std::vector<Turn> turns;
      const uint8_t mover = m.Player;
      const Weights w = W;
      ListTurns(
          m, Limits, [mover, w](const game::Match& after) { return Evaluate(after, mover, w); }, turns);
      double best = mine ? -4 * kWin : 4 * kWin;
      for (const Turn& t : turns) {
        game::Match after = m;
        PlayTurn(after, t);
        ++Nodes;
        const double v = Evaluate(after, Root, W);
        best = mine ? std::max(best, v) : std::min(best, v);
        if (mine ? best >= beta : best <= alpha) break;
      }
      return best;
    }
    std::vector<Turn> turns;
    std::vector<game::Match> boards;
    std::vector<double> values;
    std::vector<size_t> order;
    Children(m, turns, boards, values, order);
    double best = mine ? -4 * kWin : 4 * kWin;
    const size_t width = mine ? kWidth : order.size();
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t i = order[k];
      double v = values[i];
      if (k < width && !boards[i].Over && Nodes < kNodeBudget) v = Search(boards[i], depth - 1, alpha, beta);
      if (mine) {
        best = std::max(best, v);
        alpha = std::max(alpha, v);
      } else {
        best = std::min(best, v);
        beta = std::min(beta, v);
      }
      if (alpha >= beta) break;
    }
    return best;
  }
};

// Hard's choice from `m`, with its value and the board it leaves when asked.
Turn HardTurn(const game::Match& m, TRandom& random, double* value, game::Match* after) {
  Searcher s{m.Player, kHardWeights, TurnLimits{}};
  std::vector<Turn> turns;
  std::vector<game::Match> boards;
  std::vector<double> values;
  std::vector<size_t> order;
  s.Children(m, turns, boards, values, order);

  std::vector<double> deep(turns.size(), -4 * kWin);
  double best = -4 * kWin;
  for (size_t k = 0; k < order.size() && k < kWidth; ++k) {
    const size_t i = order[k];
    double v = values[i];
    if (!boards[i].Over && s.Nodes < kNodeBudget) v = s.Search(boards[i], kDepth - 1, best - 1e-9, 4 * kWin);
    deep[i] = v;
    best = std::max(best, v);
  }
  const size_t chosen = PickBest(deep, random);
  if (value) *value = deep[chosen];
  if (after) *after = std::move(boards[chosen]);
  return turns[chosen];
}

Turn SearchTurn(const game::Match& m, bool hard, TRandom& random) {
  const uint8_t me = m.Player;
  if (!hard) {
    const Weights weights = kNormalWeights;
    std::vector<Turn> turns;
    ListTurns(
        m, TurnLimits{}, [me, weights](const game::Match& after) { return Evaluate(after, me, weights); },
        turns);
    std::vector<double> scores(turns.size());
    for (size_t i = 0; i < turns.size(); ++i) {
      game::Match after = m;
      PlayTurn(after, turns[i]);
      scores[i] = Evaluate(after, me, weights);
    }
    return turns[PickBest(scores, random)];
  }
  return HardTurn(m, random, nullptr, nullptr);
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

Judgement JudgeTurn(const game::Match& start, const game::Match& after, TRandom& random) {
  Judgement j;
  if (start.Over || start.Carrying.Active()) return j;
  game::Match best;
  const Turn t = HardTurn(start, random, &j.BestValue, &best);
  j.Best.assign(t.Moves, t.Moves + t.Count);
  j.Best.push_back(Command::EndTurn());
  if (after == best) {
    j.Value = j.BestValue;
    return j;
  }
  // The played turn is valued as Hard values each of its own candidates:
  // the board after it, then the opponent's best reply.
  if (after.Over) {
    j.Value = Evaluate(after, start.Player, kHardWeights);
  } else {
    Searcher s{start.Player, kHardWeights, TurnLimits{}};
    j.Value = s.Search(after, kDepth - 1, -4 * kWin, 4 * kWin);
  }
  return j;
}

Opponent::Opponent(Strength strength, uint32_t seed) : strength_(strength) {
  random_.Seed(seed);
}

bool Opponent::NeedsPlan(const game::Match& match) const {
  return !planned_ || step_ >= plan_.size() || !(match == expected_);
}

Opponent::Thought Opponent::Think(const game::Match& match) const {
  Thought t{{}, random_};
  t.Turn = ChooseTurn(match, strength_, t.Random);
  return t;
}

void Opponent::Adopt(Thought thought, const game::Match& match) {
  plan_ = std::move(thought.Turn);
  random_ = thought.Random;
  step_ = 0;
  planned_ = true;
  expected_ = match;
}

Command Opponent::Next(const game::Match& match) {
  if (NeedsPlan(match)) Adopt(Think(match), match);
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
