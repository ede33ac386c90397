#include <algorithm>
#include <array>

#include "ai/search.h"

namespace ai {

namespace {

using game::Command;

// What a tile would do in a fight with this content: the snakes it keeps when
// it takes `target`, or -1 when the defence holds.
int SnakesLeft(uint8_t element, int units, const TCell& target) {
  TCell a{1, element, 1, 1, uint8_t(std::min(units, 255))};
  TCell b = target;
  return game::Fight(a, b, 1) ? a.Units : -1;
}

// The two largest stacks of each element among a player's tiles, so that
// "the biggest stack other than this tile" is one look-up.
struct Stacks {
  std::array<std::array<TCellPos, 2>, 3> Pos{};
  std::array<std::array<int, 2>, 3> Units{{{-1, -1}, {-1, -1}, {-1, -1}}};
  void Add(TCellPos p, const TCell& c) {
    auto& u = Units[c.Element % 3];
    auto& q = Pos[c.Element % 3];
    if (c.Units > u[0]) {
      u[1] = u[0], q[1] = q[0];
      u[0] = c.Units, q[0] = p;
    } else if (c.Units > u[1]) {
      u[1] = c.Units, q[1] = p;
    }
  }
  // The largest stack of element e that is not on `not`; false when none.
  bool Best(int e, TCellPos not_, TCellPos& at, int& units) const {
    for (int i = 0; i < 2; ++i) {
      if (Units[e][i] >= 0 && !(Pos[e][i] == not_)) {
        at = Pos[e][i], units = Units[e][i];
        return true;
      }
    }
    return false;
  }
};

struct Regroup {
  Command Moves[2];
  uint8_t Count = 0;
};

// Exchanges are named as the rules list them: the earlier tile in board order first.
Regroup Exchange(TCellPos a, TCellPos b) {
  if (b.X < a.X || (b.X == a.X && b.Y < a.Y)) std::swap(a, b);
  return {{Command::Exchange(a, b), {}}, 1};
}
Regroup Carry(TCellPos from, TCellPos to) {
  return {{Command::PickUp(from), Command::Drop(to)}, 2};
}

bool Touches(const Regroup& r, TCellPos p) {
  for (int i = 0; i < r.Count; ++i)
    if (r.Moves[i].A == p || (r.Moves[i].Kind == game::CommandKind::Exchange && r.Moves[i].B == p))
      return true;
  return false;
}

// Regroupings that put a bigger stack onto `to`: the largest stack of each
// element exchanged onto it, and the largest of its own element carried onto it.
int FeedOnto(const game::Match& m, const Stacks& stacks, TCellPos to, Regroup out[4]) {
  const TCell& t = m.At(to);
  int n = 0;
  for (int e = 0; e < 3; ++e) {
    TCellPos at;
    int units;
    if (stacks.Best(e, to, at, units) && (e != t.Element || units != t.Units)) out[n++] = Exchange(to, at);
  }
  TCellPos at;
  int units;
  if (stacks.Best(t.Element, to, at, units) && units > 0 && t.Units + units <= 255) out[n++] = Carry(at, to);
  return n;
}

}  // namespace

void PlayTurn(game::Match& m, const Turn& turn) {
  for (int i = 0; i < turn.Count; ++i) game::Apply(m, turn.Moves[i], nullptr);
  game::Apply(m, Command::EndTurn(), nullptr);
}

void ListTurns(const game::Match& m, const TurnLimits& limits, const Score& score, std::vector<Turn>& out) {
  out.clear();
  out.push_back(Turn{});
  const uint8_t me = m.Player;
  std::vector<TCellPos> own, front, dying;
  std::vector<Command> attacks;
  Stacks stacks;
  for (int x = 0; x < m.Columns(); ++x) {
    for (int y = 0; y < m.Rows(); ++y) {
      const TCell& c = m.Board[x][y];
      if (c.Terrain == 0 || c.Owner != me) continue;
      const TCellPos p{uint16_t(x), uint16_t(y)};
      own.push_back(p);
      stacks.Add(p, c);
      if (c.Life <= 1) dying.push_back(p);
      TCellPos around[6];
      const int n = game::Neighbours(p, m.Columns(), m.Rows(), around);
      bool atFront = false;
      for (int k = 0; k < n; ++k) {
        const TCell& t = m.At(around[k]);
        if (t.Terrain == 0 || t.Owner == me) continue;
        atFront = true;
        if (m.MoveAvailable) attacks.push_back(Command::Attack(p, around[k]));
      }
      if (atFront) front.push_back(p);
    }
  }
  for (const Command& a : attacks) {
    Turn t;
    t.Add(a);
    out.push_back(t);
  }
  if (!limits.Regroup || !m.SwapAvailable) return;

  Regroup feed[4];
  for (const Command& a : attacks) {
    // Before the attack: a bigger stack onto the attacking tile, best first
    // by the snakes it keeps after winning.
    const TCell& target = m.At(a.B);
    const int n = FeedOnto(m, stacks, a.A, feed);
    std::vector<std::pair<int, int>> winners;  // snakes left, index
    for (int i = 0; i < n; ++i) {
      const Command& first = feed[i].Moves[0];
      const bool exchange = first.Kind == game::CommandKind::Exchange;
      const TCell& from = m.At(exchange && first.A == a.A ? first.B : first.A);
      const int units = exchange ? from.Units : m.At(a.A).Units + from.Units;
      const int left = SnakesLeft(from.Element, units, target);
      if (left >= 0) winners.push_back({-left, i});
    }
    std::sort(winners.begin(), winners.end());
    for (int i = 0; i < int(winners.size()) && i < limits.BeforeAttack; ++i) {
      const Regroup& r = feed[winners[i].second];
      Turn t;
      for (int k = 0; k < r.Count; ++k) t.Add(r.Moves[k]);
      t.Add(a);
      out.push_back(t);
    }
    // After the attack: snakes onto the tile just taken.
    game::Match after = m;
    game::Apply(after, a, nullptr);
    if (after.At(a.B).Owner != me) continue;
    const int fed = std::min(FeedOnto(after, stacks, a.B, feed), limits.AfterAttack + 1);
    for (int i = 0; i < fed; ++i) {
      // The attacking tile's stack has just changed: leave it to the plain attack.
      if (Touches(feed[i], a.A)) continue;
      Turn t;
      t.Add(a);
      for (int k = 0; k < feed[i].Count; ++k) t.Add(feed[i].Moves[k]);
      out.push_back(t);
    }
  }

  // Regroupings on their own: strengthen a front tile, or move snakes off a
  // tile that vanishes at the coming round end.
  std::vector<Regroup> alone;
  for (const TCellPos& f : front) {
    const int n = FeedOnto(m, stacks, f, feed);
    alone.insert(alone.end(), feed, feed + n);
  }
  for (const TCellPos& d : dying) {
    const TCell& c = m.At(d);
    if (c.Units == 0) continue;
    TCellPos emptiest{}, sameKind{};
    int fewest = 256, most = -1;
    for (const TCellPos& p : own) {
      const TCell& o = m.At(p);
      if (o.Life <= 1) continue;
      if (o.Units < fewest) fewest = o.Units, emptiest = p;
      if (o.Element == c.Element && o.Units + c.Units <= 255 && o.Units > most) most = o.Units, sameKind = p;
    }
    if (fewest < 256) alone.push_back(Exchange(d, emptiest));
    if (most >= 0) alone.push_back(Carry(d, sameKind));
  }
  std::vector<std::pair<double, int>> ranked;
  for (int i = 0; i < int(alone.size()); ++i) {
    Turn t;
    for (int k = 0; k < alone[i].Count; ++k) t.Add(alone[i].Moves[k]);
    game::Match after = m;
    PlayTurn(after, t);
    ranked.push_back({-score(after), i});
  }
  std::sort(ranked.begin(), ranked.end());
  for (int i = 0; i < int(ranked.size()) && i < limits.Alone; ++i) {
    const Regroup& r = alone[ranked[i].second];
    Turn t;
    for (int k = 0; k < r.Count; ++k) t.Add(r.Moves[k]);
    out.push_back(t);
    for (const Command& a : attacks) {
      if (Touches(r, a.A)) continue;
      Turn both = t;
      both.Add(a);
      out.push_back(both);
    }
  }
}

}  // namespace ai
