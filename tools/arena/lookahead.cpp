#include "lookahead.h"

#include <algorithm>
#include <deque>
#include <sstream>

namespace arena {

namespace {

// What the value counts, in snakes.
constexpr double kTile = 2.0;          // a tile held after the round end
constexpr double kDying = 0.3;         // share of snakes counted on a tile in its last round
constexpr double kGrowthRound = 1.0;   // per snake of growth per round of life left (up to three)
constexpr double kTheirCapture = 0.6;  // share of the opponent's best capture counted against us
constexpr double kOurCapture = 0.3;    // share of our best capture counted for us
constexpr double kTerritory = 3.0;     // per unowned tile with life left that we reach first
constexpr int kTerritorySteps = 5;

// The most one attack by `side` next turn is worth to it.
double BestCapture(const game::Match& m, uint8_t side) {
  double best = 0;
  TCellPos around[6];
  for (int x = 0; x < m.Columns(); ++x) {
    for (int y = 0; y < m.Rows(); ++y) {
      const TCell& a = m.Board[x][y];
      if (a.Terrain == 0 || a.Owner != side || a.Units == 0) continue;
      const int n = game::Neighbours({uint16_t(x), uint16_t(y)}, m.Columns(), m.Rows(), around);
      for (int i = 0; i < n; ++i) {
        const TCell& b = m.At(around[i]);
        if (b.Terrain == 0 || b.Owner == side) continue;
        TCell attacker = a, target = b;
        if (!game::Fight(attacker, target, side)) continue;
        const double gain = kTile + (b.Owner != 0 ? b.Units : 0) - (a.Units - attacker.Units) +
                            game::Growth(b.Terrain) * std::min(b.Life, uint8_t(3)) * kGrowthRound;
        best = std::max(best, gain);
      }
    }
  }
  return best;
}

// Unowned tiles with life left, each to the side whose tiles reach it in
// fewer steps: (ours - theirs).
int Territory(const game::Match& m, uint8_t me) {
  const int columns = m.Columns(), rows = m.Rows();
  std::vector<int8_t> owner(size_t(columns) * size_t(rows), -1);  // -1 unseen, 0 contested
  std::vector<uint8_t> dist(owner.size(), 0);
  std::deque<TCellPos> queue;
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      const TCell& c = m.Board[x][y];
      if (c.Terrain != 0 && c.Owner != 0) {
        owner[size_t(x) * rows + y] = int8_t(c.Owner);
        queue.push_back({uint16_t(x), uint16_t(y)});
      }
    }
  int score = 0;
  TCellPos around[6];
  while (!queue.empty()) {
    const TCellPos p = queue.front();
    queue.pop_front();
    const size_t i = size_t(p.X) * rows + p.Y;
    if (owner[i] == 0 || dist[i] >= kTerritorySteps) continue;
    const int n = game::Neighbours(p, columns, rows, around);
    for (int k = 0; k < n; ++k) {
      const TCell& c = m.At(around[k]);
      if (c.Terrain == 0 || c.Owner != 0 || c.Life < 3) continue;
      const size_t j = size_t(around[k].X) * rows + around[k].Y;
      if (owner[j] == -1) {
        owner[j] = owner[i];
        dist[j] = uint8_t(dist[i] + 1);
        queue.push_back(around[k]);
        score += owner[j] == me ? 1 : -1;
      } else if (owner[j] > 0 && owner[j] != owner[i] && dist[j] == dist[i] + 1) {
        score -= owner[j] == me ? 1 : -1;  // reached by both at once: nobody's
        owner[j] = 0;
      }
    }
  }
  return score;
}

// The greedy whole turn for the player to move, by the static value.
ai::Turn GreedyTurn(const game::Match& m, std::vector<ai::Turn>& turns) {
  const uint8_t me = m.Player;
  const ai::Score score = [me](const game::Match& after) { return StaticValue(after, me); };
  ai::ListTurns(m, ai::TurnLimits{}, score, turns);
  ai::Turn best;
  double bestValue = -1e18;
  for (const ai::Turn& t : turns) {
    game::Match after = m;
    ai::PlayTurn(after, t);
    const double v = StaticValue(after, me);
    if (v > bestValue) bestValue = v, best = t;
  }
  return best;
}

}  // namespace

std::optional<LookaheadSettings> ParseLookahead(const std::string& text) {
  if (text == "lookahead") return LookaheadSettings{};
  if (text.rfind("lookahead:", 0) != 0) return std::nullopt;
  std::istringstream in(text.substr(10));
  LookaheadSettings s;
  char colon = 0;
  if (!(in >> s.Keep >> colon >> s.Depth) || colon != ':' || !in.eof()) return std::nullopt;
  if (s.Keep < 1 || s.Keep > 100 || s.Depth < 0 || s.Depth > 40) return std::nullopt;
  return s;
}

double StaticValue(const game::Match& match, uint8_t me) {
  if (match.Over) return match.Winner == me ? 1e6 : match.Winner == 0 ? 0 : -1e6;
  // The board after the coming round end (it follows player 2's turn).
  game::Match m = match;
  if (m.Player == 2) game::EndRound(m, nullptr);
  const uint8_t them = uint8_t(3 - me);
  double value = 0;
  int tiles[3] = {0, 0, 0};
  for (int x = 0; x < m.Columns(); ++x) {
    for (int y = 0; y < m.Rows(); ++y) {
      const TCell& c = m.Board[x][y];
      if (c.Terrain == 0 || c.Owner == 0) continue;
      ++tiles[c.Owner];
      const double worth = kTile + c.Units * (c.Life <= 1 ? kDying : 1.0) +
                           game::Growth(c.Terrain) * std::min(c.Life - 1, 3) * kGrowthRound;
      value += c.Owner == me ? worth : -worth;
    }
  }
  if (tiles[me] == 0) return -1e6;
  if (tiles[them] == 0) return 1e6;
  value += kOurCapture * BestCapture(m, me) - kTheirCapture * BestCapture(m, them);
  value += kTerritory * Territory(m, me);
  return value;
}

ai::Turn ChooseLookaheadTurn(const game::Match& match, const LookaheadSettings& settings) {
  const uint8_t me = match.Player;
  std::vector<ai::Turn> turns, scratch;
  const ai::Score score = [me](const game::Match& after) { return StaticValue(after, me); };
  ai::ListTurns(match, ai::TurnLimits{}, score, turns);
  std::vector<std::pair<double, size_t>> ranked;
  for (size_t i = 0; i < turns.size(); ++i) {
    game::Match after = match;
    ai::PlayTurn(after, turns[i]);
    ranked.push_back({StaticValue(after, me), i});
  }
  // The best first; equal values in the order the turns were listed.
  std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
  ranked.resize(std::min(ranked.size(), size_t(settings.Keep)));
  ai::Turn best = turns.empty() ? ai::Turn{} : turns[ranked.front().second];
  double bestValue = -1e18;
  for (const auto& [value, i] : ranked) {
    game::Match m = match;
    ai::PlayTurn(m, turns[i]);
    for (int d = 0; d < settings.Depth && !m.Over; ++d) ai::PlayTurn(m, GreedyTurn(m, scratch));
    const double v = StaticValue(m, me);
    if (v > bestValue) bestValue = v, best = turns[i];
  }
  return best;
}

std::optional<game::Command> LookaheadSide::Next(const game::Match& match, const game::History*) {
  if (!planned_) {
    turn_ = ChooseLookaheadTurn(match, settings_);
    step_ = 0;
    planned_ = true;
  }
  if (step_ < turn_.Count) return turn_.Moves[step_++];
  planned_ = false;
  return game::Command::EndTurn();
}

}  // namespace arena
