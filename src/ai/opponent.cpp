#include "ai/opponent.h"

#include <algorithm>

#include "ai/search.h"

namespace ai {

namespace {

bool Stopped(Stop stop) {
  return stop && stop->load(std::memory_order_relaxed);
}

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

constexpr Weights kHardWeights{true, 0.8, 0.3, 5.0, 6};
// Normal looks at no threats and only two steps into the race for fresh
// land: enough not to walk into a pocket of spent land, which is how Easy's
// random attacks used to beat it a quarter of the time, while Hard still
// outplays it (both measured, docs/opponent.md).
constexpr Weights kNormalWeights{false, 0.8, 0.3, 2.5, 2};

// A player's own turns from a position, valued for the root player.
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
};

// Hard's look-ahead: its best kKeep turns by the value of the board they
// leave are each played out kPlayoutTurns turns further, both sides choosing
// greedily by that same value, and the turn whose playout ends best is
// played. The work is counted in evaluations times board cells, not time, so
// a large board plays shorter playouts and a seed plays the same game on
// every machine. (A two-ply search over the same turns lost three games in
// four to such playouts: docs/opponent.md.)
constexpr size_t kKeep = 12;
constexpr int kPlayoutTurns = 8;
constexpr double kPlayoutWork = 6e6;
// Where the work limit still allows full-length playouts with it, each kept
// turn is met by this many of the opponent's best replies, each played out,
// and counts by the worst: a greedy reply alone is an opponent that never
// looks ahead (measured: docs/opponent.md).
constexpr int kReplies = 3;

// The mover's turns from `m` by Hard's value, each with the board it leaves
// and that value for the mover.
void Scored(const game::Match& m, std::vector<Turn>& turns, std::vector<game::Match>& boards,
            std::vector<double>& values) {
  const uint8_t mover = m.Player;
  ListTurns(
      m, TurnLimits{}, [mover](const game::Match& after) { return Evaluate(after, mover, kHardWeights); },
      turns);
  boards.assign(turns.size(), m);
  values.resize(turns.size());
  for (size_t i = 0; i < turns.size(); ++i) {
    PlayTurn(boards[i], turns[i]);
    values[i] = Evaluate(boards[i], mover, kHardWeights);
  }
}

// The playouts' policy: the mover's best whole turn by Hard's value, nothing
// looked ahead; equal turns go to the first listed, so a playout draws
// nothing from a generator.
void GreedyStep(game::Match& m) {
  thread_local std::vector<Turn> turns;
  const uint8_t mover = m.Player;
  ListTurns(
      m, TurnLimits{}, [mover](const game::Match& after) { return Evaluate(after, mover, kHardWeights); },
      turns);
  game::Match best;
  double bestValue = -8 * kWin;
  for (size_t i = 0; i < turns.size(); ++i) {
    game::Match after = m;
    PlayTurn(after, turns[i]);
    const double v = Evaluate(after, mover, kHardWeights);
    if (v > bestValue) bestValue = v, best = std::move(after);
  }
  m = std::move(best);
}

// How many turns each playout runs from a root with `rootEvals` evaluations
// of its own turns: as many as the work limit allows, at most kPlayoutTurns.
int PlayoutTurns(const game::Match& m, long rootEvals, int replies) {
  const double perTurn = double(std::max(1L, rootEvals)) * m.Columns() * m.Rows();
  return std::clamp(int(kPlayoutWork / (perTurn * double(kKeep) * replies)), 1, kPlayoutTurns);
}

// The value for `root` of the board `after` a turn, played out `turns` turns.
// A win the playout ends in is worth half a win at once: it was reached by
// assumed play, not forced, so a review grades skipping a win at once as the
// blunder it is. Halving keeps the order of all values, so it changes no
// choice of Hard's.
double Greedy(game::Match g, uint8_t root, int turns, Stop stop) {
  if (g.Over) return Evaluate(g, root, kHardWeights);
  for (int d = 0; d < turns && !g.Over && !Stopped(stop); ++d) GreedyStep(g);
  const double v = Evaluate(g, root, kHardWeights);
  return g.Over && g.Winner == root ? v / 2 : v;
}

// The same, its first turn each of the opponent's best `replies` turns by
// Hard's value (then greedy play), counted by the worst for `root`.
double PlayOut(const game::Match& g, uint8_t root, int turns, int replies, Stop stop) {
  if (g.Over || replies <= 1 || turns < 1) return Greedy(g, root, turns, stop);
  std::vector<Turn> answers;
  std::vector<game::Match> boards;
  std::vector<double> values;
  Scored(g, answers, boards, values);
  std::vector<size_t> order(answers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
  double worst = 8 * kWin;
  for (size_t k = 0; k < order.size() && k < size_t(replies) && !Stopped(stop); ++k)
    worst = std::min(worst, Greedy(boards[order[k]], root, turns - 1, stop));
  return worst;
}

// A stack this big is never left on land that vanishes at the coming round
// end while the turn's regrouping is unused and would keep it.
constexpr int kBigStack = 10;

// `chosen` with a regrouping added that keeps a big stack from vanishing,
// when its regrouping is unused and the board it leaves is worth as much or more by
// Hard's value than `value` (the chosen turn's). The playouts compare boards
// several turns on, where both sides' greedy play moves the value by more than
// the snakes saved, so they alone do not always keep them.
bool KeepStacks(const game::Match& m, const Turn& chosen, double value, Turn& out) {
  for (int i = 0; i < chosen.Count; ++i)
    if (chosen.Moves[i].Kind == CommandKind::Exchange || chosen.Moves[i].Kind == CommandKind::PickUp)
      return false;
  game::Match mid = m;
  for (int i = 0; i < chosen.Count; ++i) game::Apply(mid, chosen.Moves[i], nullptr);
  if (mid.Over || !mid.SwapAvailable) return false;
  const uint8_t me = m.Player;
  std::vector<TCellPos> dying, lasting;
  for (int x = 0; x < mid.Columns(); ++x)
    for (int y = 0; y < mid.Rows(); ++y) {
      const TCell& c = mid.Board[x][y];
      if (c.Terrain == 0 || c.Owner != me) continue;
      const TCellPos p{uint16_t(x), uint16_t(y)};
      if (c.Life > 1)
        lasting.push_back(p);
      else if (c.Units >= kBigStack)
        dying.push_back(p);
    }
  if (dying.empty() || lasting.empty()) return false;
  double best = value;
  bool found = false;
  auto tryTurn = [&](std::initializer_list<Command> regroup) {
    Turn t = chosen;
    game::Match b = mid;
    for (const Command& c : regroup) {
      if (game::Legal(b, c) != game::Reason::Ok) return;
      game::Apply(b, c, nullptr);
      t.Add(c);
    }
    game::Apply(b, Command::EndTurn(), nullptr);
    const double v = Evaluate(b, me, kHardWeights);
    if (v > best || (!found && v == best)) best = v, out = t, found = true;
  };
  // Onto land that outlives the next round end too where there is some: a
  // stack saved onto a tile in its last round is lost a round later.
  for (const TCellPos d : dying) {
    const TCell& c = mid.At(d);
    for (const int minLife : {3, 2}) {
      TCellPos emptiest{}, sameKind{};
      int fewest = 256, most = -1;
      for (const TCellPos p : lasting) {
        const TCell& o = mid.At(p);
        if (o.Life < minLife) continue;
        if (o.Units < fewest) fewest = o.Units, emptiest = p;
        if (o.Element == c.Element && o.Units + c.Units <= 255 && o.Units > most)
          most = o.Units, sameKind = p;
      }
      if (c.Units - fewest >= kBigStack) {
        TCellPos a = d, b = emptiest;
        if (b.X < a.X || (b.X == a.X && b.Y < a.Y)) std::swap(a, b);
        tryTurn({Command::Exchange(a, b)});
      }
      if (most >= 0) tryTurn({Command::PickUp(d), Command::Drop(sameKind)});
    }
  }
  return found;
}

// How far Hard plays out each turn it keeps: its length in turns, and how
// many of the opponent's best replies open it (the worst of them counts).
struct Playout {
  int Length = 1;
  int Replies = 1;
};

// Hard's choice from `m`, with its value and the board it leaves when asked;
// `playout` gets how it played its turns out, for valuing other turns alike.
Turn HardTurn(const game::Match& m, TRandom& random, double* value, game::Match* after, Playout* playout,
              Stop stop) {
  Searcher s{m.Player, kHardWeights, TurnLimits{}};
  std::vector<Turn> turns;
  std::vector<game::Match> boards;
  std::vector<double> values;
  std::vector<size_t> order;
  s.Children(m, turns, boards, values, order);
  const long rootEvals = s.Nodes;
  int replies = kReplies;
  int length = PlayoutTurns(m, rootEvals, replies);
  if (replies > 1 && length < kPlayoutTurns) replies = 1, length = PlayoutTurns(m, rootEvals, 1);
  if (playout) *playout = {length, replies};
  std::vector<double> played(turns.size(), -4 * kWin);
  for (size_t k = 0; k < order.size() && k < kKeep && !Stopped(stop); ++k)
    played[order[k]] = PlayOut(boards[order[k]], m.Player, length, replies, stop);
  const size_t chosen = PickBest(played, random);
  Turn kept;
  if (!Stopped(stop) && KeepStacks(m, turns[chosen], values[chosen], kept)) {
    game::Match b = m;
    PlayTurn(b, kept);
    // Never below the turn it improves on, so a review does not grade the
    // saving as worse than leaving the stack.
    if (value) *value = std::max(PlayOut(b, m.Player, length, replies, stop), played[chosen]);
    if (after) *after = std::move(b);
    return kept;
  }
  if (value) *value = played[chosen];
  if (after) *after = std::move(boards[chosen]);
  return turns[chosen];
}

Turn SearchTurn(const game::Match& m, bool hard, TRandom& random, Stop stop) {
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
  return HardTurn(m, random, nullptr, nullptr, nullptr, stop);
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

Plan ChooseTurn(const game::Match& match, Strength strength, TRandom& random, Stop stop) {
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
      const Turn t = SearchTurn(m, strength == Strength::Hard, random, stop);
      plan.insert(plan.end(), t.Moves, t.Moves + t.Count);
      break;
    }
  }
  plan.push_back(Command::EndTurn());
  return plan;
}

Judgement JudgeTurn(const game::Match& start, const game::Match& after, TRandom& random, Stop stop) {
  Judgement j;
  if (start.Over || start.Carrying.Active()) return j;
  game::Match best;
  Playout playout;
  const Turn t = HardTurn(start, random, &j.BestValue, &best, &playout, stop);
  j.Best.assign(t.Moves, t.Moves + t.Count);
  j.Best.push_back(Command::EndTurn());
  if (after == best) {
    j.Value = j.BestValue;
    return j;
  }
  // The played turn is valued as Hard values each of its own candidates:
  // the board after it, played out as far.
  j.Value = PlayOut(after, start.Player, playout.Length, playout.Replies, stop);
  return j;
}

Opponent::Opponent(Strength strength, uint32_t seed) : strength_(strength) {
  random_.Seed(seed);
}

bool Opponent::NeedsPlan(const game::Match& match) const {
  return !planned_ || step_ >= plan_.size() || !(match == expected_);
}

Opponent::Thought Opponent::Think(const game::Match& match, Stop stop) const {
  Thought t{{}, random_};
  t.Turn = ChooseTurn(match, strength_, t.Random, stop);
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
