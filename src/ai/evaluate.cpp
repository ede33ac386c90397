#include <algorithm>
#include <vector>

#include "ai/search.h"

namespace ai {

namespace {

constexpr double kTile = 6;      // owning a tile at all: land is what wins
constexpr double kGrowth = 0.8;  // per snake a tile will still grow (up to kLookAhead round ends)
constexpr int kLookAhead = 4;
constexpr double kDoomed = 0.6;    // snakes on a tile in its last round are worth less
constexpr double kLastTiles = 40;  // having only one tile left is close to losing
// A tile with this much life or less, once taken, is gone before its taker
// can attack from it again (two round ends at most): the race for fresh land
// cannot pass it.
constexpr int kShortLived = 2;

// The core's own growth rule, as a plain number for the sums below.
int Growth(uint8_t terrain) {
  return game::Growth(terrain);
}

// A tile's worth to its owner after the coming round end, snakes apart;
// `life` is what it has then (0: gone).
double LandValue(uint8_t terrain, int life) {
  if (life <= 0) return 0;
  return kTile + kGrowth * Growth(terrain) * std::min(life - 1, kLookAhead);
}

int LifeAfter(const TCell& c) {
  return c.Life > 0 ? c.Life - 1 : 0;
}

// A player's tiles (cell indices) and its two largest stacks of each
// element, gathered in one pass over the board.
struct Side {
  std::vector<int> Tiles;
  int Top[3][2] = {{-1, -1}, {-1, -1}, {-1, -1}};
  void Clear() {
    Tiles.clear();
    for (auto& t : Top) t[0] = t[1] = -1;
  }
  void Add(int i, const TCell& c) {
    Tiles.push_back(i);
    int* t = Top[c.Element % 3];
    if (c.Units > t[0]) {
      t[1] = t[0];
      t[0] = c.Units;
    } else if (c.Units > t[1]) {
      t[1] = c.Units;
    }
  }
};

// The snakes an attack with `units` of `element` loses taking `target`, or -1
// when the defence holds.
int AttackCost(int element, int units, const TCell& target, uint8_t attacker) {
  if (units < 0) return -1;
  TCell a{1, uint8_t(element), 1, attacker, uint8_t(std::min(units, 255))};
  TCell d = target;
  const int before = a.Units;
  if (!game::Fight(a, d, attacker)) return -1;
  return before - a.Units;
}

// The most `attacker` can win with one attack on its next turn, a
// regrouping before it included: any of its largest stacks may be exchanged
// onto a tile next to the target, or one of its own element carried there.
double BestAttack(const game::Match& m, uint8_t attacker, const Side& side, int defenderTiles) {
  thread_local std::vector<uint32_t> seen;
  thread_local uint32_t stamp = 0;
  const int total = m.Columns() * m.Rows();
  if (int(seen.size()) < total) seen.assign(size_t(total), 0);
  if (++stamp == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
  const TCell* cells = m.Board[0];
  double best = 0;
  const int rows = m.Rows();
  for (const int i : side.Tiles) {
    const TCell& q = cells[i];
    TCellPos around[6];
    const int n = game::Neighbours({uint16_t(i / rows), uint16_t(i % rows)}, m.Columns(), rows, around);
    for (int k = 0; k < n; ++k) {
      const int ti = around[k].X * rows + around[k].Y;
      const TCell& t = cells[ti];
      if (t.Terrain == 0 || t.Owner == attacker) continue;
      const double prize = LandValue(t.Terrain, LifeAfter(t)) * (t.Owner == 0 ? 1 : 2) +
                           (t.Owner == 0 ? 0 : t.Units) +
                           (t.Owner != 0 && defenderTiles == 1 ? kWin / 100 : 0);
      if (prize <= best) continue;  // no attack on it can do better
      // The stacks that could attack from q: its own, q's plus the largest
      // other of its element, and the largest of each element (the same
      // from any tile, so looked at once per target).
      const int* same = side.Top[q.Element % 3];
      const int other = std::max(0, same[0] == q.Units ? same[1] : same[0]);
      int cheapest = 256;
      auto consider = [&](int element, int units) {
        const int cost = AttackCost(element, units, t, attacker);
        if (cost >= 0) cheapest = std::min(cheapest, cost);
      };
      consider(q.Element, q.Units);
      consider(q.Element, q.Units + other);
      if (seen[size_t(ti)] != stamp) {
        seen[size_t(ti)] = stamp;
        for (int e = 0; e < 3; ++e) consider(e, side.Top[e][0]);
      }
      if (cheapest <= 255) best = std::max(best, prize - cheapest);
    }
  }
  return best;
}

// Fresh land each side reaches first: a breadth-first walk from every tile
// that outlives the coming round end, through unowned tiles, up to `reach`
// steps. A side walled into a pocket of spent land dies however many snakes
// it holds, and no one attack shows that.
void Space(const game::Match& m, const Side* sides, int reach, int out[3]) {
  thread_local std::vector<uint8_t> claim;  // 0 unseen, 1 or 2 its side, 3 both at once
  thread_local std::vector<int> frontier, next;
  thread_local std::vector<int> touched;
  thread_local std::vector<uint16_t> stepOf;  // the step a tile was first reached in
  const int total = m.Columns() * m.Rows(), rows = m.Rows(), columns = m.Columns();
  if (int(claim.size()) < total) claim.assign(size_t(total), 0), stepOf.assign(size_t(total), 0);
  const TCell* cells = m.Board[0];
  frontier.clear();
  touched.clear();
  for (int p = 1; p <= 2; ++p) {
    for (const int i : sides[p].Tiles) {
      if (LifeAfter(cells[i]) == 0) continue;
      claim[size_t(i)] = uint8_t(p);
      stepOf[size_t(i)] = 0;
      touched.push_back(i);
      frontier.push_back(i);
    }
  }
  out[1] = out[2] = 0;
  for (int step = 0; step < reach && !frontier.empty(); ++step) {
    next.clear();
    for (const int i : frontier) {
      const uint8_t from = claim[size_t(i)];
      if (from == 3) continue;
      TCellPos around[6];
      const int n = game::Neighbours({uint16_t(i / rows), uint16_t(i % rows)}, columns, rows, around);
      for (int k = 0; k < n; ++k) {
        const int j = around[k].X * rows + around[k].Y;
        const TCell& t = cells[j];
        if (t.Terrain == 0 || t.Owner != 0 || t.Life <= kShortLived) continue;
        uint8_t& c = claim[size_t(j)];
        if (c == 0) {
          c = from;
          stepOf[size_t(j)] = uint16_t(step + 1);
          touched.push_back(j);
          next.push_back(j);
        } else if (c != from && c != 3 && stepOf[size_t(j)] == step + 1) {
          c = 3;  // reached by both in the same step: nobody's
        }
      }
    }
    for (const int j : next)
      if (claim[size_t(j)] <= 2) ++out[claim[size_t(j)]];
    frontier.swap(next);
  }
  for (const int i : touched) claim[size_t(i)] = 0;
}

}  // namespace

double Evaluate(const game::Match& m, uint8_t me, const Weights& w) {
  if (m.Over) {
    if (m.Winner == 0) return -kWin / 2;
    return m.Winner == me ? kWin - m.Round : -kWin + m.Round;
  }
  double value[3] = {0, 0, 0};
  int later[3] = {0, 0, 0};
  thread_local Side sides[3];
  for (Side& side : sides) side.Clear();
  const int total = m.Columns() * m.Rows();
  const TCell* cells = m.Board[0];
  for (int i = 0; i < total; ++i) {
    const TCell& c = cells[i];
    if (c.Terrain == 0 || c.Owner == 0 || c.Owner > 2) continue;
    sides[c.Owner].Add(i, c);
    const int life = LifeAfter(c);
    if (life == 0) continue;  // gone at the coming round end, snakes and all
    ++later[c.Owner];
    const int units = std::min(255, c.Units + Growth(c.Terrain));
    value[c.Owner] += LandValue(c.Terrain, life) + units * (life == 1 ? kDoomed : 1.0);
  }
  const int tiles[3] = {0, int(sides[1].Tiles.size()), int(sides[2].Tiles.size())};
  const uint8_t them = uint8_t(3 - me);
  double score = value[me] - value[them];
  for (int p = 1; p <= 2; ++p) {
    const double sign = p == me ? 1 : -1;
    if (later[p] == 0) score -= sign * kWin / 200;  // all its land runs out at the round end
    if (later[p] == 1) score -= sign * kLastTiles;
  }
  if (w.Space > 0) {
    int space[3];
    Space(m, sides, w.Reach, space);
    score += w.Space * (space[me] - space[them]);
  }
  if (w.Threats) {
    const uint8_t mover = m.Player, waiting = uint8_t(3 - m.Player);
    const double moverGain = BestAttack(m, mover, sides[mover], tiles[waiting]) * w.Ours;
    const double waitingGain = BestAttack(m, waiting, sides[waiting], tiles[mover]) * w.Theirs;
    score += mover == me ? moverGain - waitingGain : waitingGain - moverGain;
  }
  return score;
}

}  // namespace ai
