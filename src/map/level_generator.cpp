#include "map/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <vector>

#include "map/hex_symmetry.h"
#include "map/level_checks.h"

namespace level {
namespace {

// splitmix64: small, fast and the same on every platform and compiler.
class Draw {
 public:
  explicit Draw(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1 (n > 0); the tiny bias of the modulo does not matter here.
  int Below(int n) { return int(Next() % uint64_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  uint64_t state_;
};

struct Axial {
  int q, r;
};
Axial ToAxial(GridCell c) {
  return {c.x - (c.y - (c.y & 1)) / 2, c.y};
}
GridCell FromAxial(Axial a) {
  return {a.q + (a.r - (a.r & 1)) / 2, a.r};
}

int Distance(GridCell a, GridCell b) {
  const Axial p = ToAxial(a), o = ToAxial(b);
  const int dq = p.q - o.q, dr = p.r - o.r;
  return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

class Builder {
 public:
  Builder(uint16_t maxX, uint16_t maxY, uint64_t seed) : draw_(seed) {
    level_.MaxX = maxX;
    level_.MaxY = maxY;
    level_.Terrain.assign(size_t(maxX + 1) * (maxY + 1), 0);
  }

  std::optional<LevelData> Build() {
    LayLand();
    CarveLakes();
    CarveRivers();
    if (!PlaceStarts()) return std::nullopt;
    JoinStarts();
    DropIslands();
    ChooseKinds();
    return level_;
  }

 private:
  int Cells() const { return int(level_.Terrain.size()); }
  GridCell CellOf(size_t index) const {
    return {int(index / (level_.MaxY + 1u)), int(index % (level_.MaxY + 1u))};
  }
  size_t IndexOf(GridCell c) const { return size_t(c.x) * (level_.MaxY + 1u) + size_t(c.y); }
  bool Inside(GridCell c) const { return c.x >= 0 && c.y >= 0 && c.x <= level_.MaxX && c.y <= level_.MaxY; }
  std::optional<GridCell> Image(GridCell c) const {
    return MirrorOf(Mirror::Point, c, level_.MaxX, level_.MaxY);
  }
  GridCell RandomCell() { return CellOf(size_t(draw_.Below(Cells()))); }

  // Sets a cell and its image alike, so the level stays its own half turn.
  void Set(GridCell c, uint8_t terrain) {
    const std::optional<GridCell> image = Image(c);
    if (!Inside(c) || !image) return;
    level_.Terrain[IndexOf(c)] = terrain;
    level_.Terrain[IndexOf(*image)] = terrain;
  }
  uint8_t At(GridCell c) const { return TerrainAt(level_, c); }

  void LayLand() {
    for (size_t i = 0; i < level_.Terrain.size(); ++i) Set(CellOf(i), 1);
  }

  // Small round lakes: the land between them makes the chokepoints.
  void CarveLakes() {
    const int lakes = Cells() / 34;
    for (int i = 0; i < lakes; ++i) {
      const GridCell centre = RandomCell();
      const int radius = draw_.Below(4) == 0 ? 2 : 1;
      for (int y = centre.y - radius; y <= centre.y + radius; ++y) {
        for (int x = centre.x - radius - 1; x <= centre.x + radius + 1; ++x) {
          if (Inside({x, y}) && Distance(centre, {x, y}) <= radius) Set({x, y}, 0);
        }
      }
    }
  }

  // Rivers of holes across the land, crossed at fords every few cells.
  void CarveRivers() {
    const int rivers = std::max(1, (level_.MaxX + level_.MaxY) / 14);
    for (int i = 0; i < rivers; ++i) {
      GridCell c = RandomCell();
      const int length = draw_.Between(4, std::max(4, std::min<int>(level_.MaxX, level_.MaxY)));
      const int heading = draw_.Below(6);
      const int ford = draw_.Between(3, 5);
      for (int step = 0; step < length && Inside(c); ++step) {
        if (step % ford != ford - 1) Set(c, 0);
        // Mostly on, now and then a turn to one side.
        const int turn = draw_.Below(5);
        const int direction = (heading + (turn == 0 ? 1 : turn == 1 ? 5 : 0)) % 6;
        c = Step(c, direction);
      }
    }
  }

  static GridCell Step(GridCell c, int direction) {
    static constexpr std::array<Axial, 6> kSteps{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};
    const Axial a = ToAxial(c);
    return FromAxial({a.q + kSteps[size_t(direction)].q, a.r + kSteps[size_t(direction)].r});
  }

  // Player 1 starts in the left fifth, player 2 on the image cell.
  bool PlaceStarts() {
    const int maxX = level_.MaxX, maxY = level_.MaxY;
    for (int attempt = 0; attempt < 200; ++attempt) {
      const GridCell s{draw_.Between(attempt < 100 ? 1 : 0, std::max(1, maxX / 5)),
                       draw_.Between(maxY / 4, maxY - maxY / 4)};
      const std::optional<GridCell> image = Image(s);
      if (!image || *image == s || Distance(s, *image) < 2) continue;
      start1_ = s;
      start2_ = *image;
      // Room to grow at home: the start and its neighbours are land.
      Set(s, 1);
      for (GridCell n : NeighboursInside(level_, s)) Set(n, 1);
      level_.Start1X = uint16_t(start1_.x);
      level_.Start1Y = uint16_t(start1_.y);
      level_.Start2X = uint16_t(start2_.x);
      level_.Start2Y = uint16_t(start2_.y);
      return true;
    }
    return false;
  }

  std::vector<bool> Reach(GridCell from) const {
    std::vector<bool> seen(level_.Terrain.size(), false);
    std::deque<GridCell> queue{from};
    seen[IndexOf(from)] = true;
    while (!queue.empty()) {
      const GridCell c = queue.front();
      queue.pop_front();
      for (GridCell n : NeighboursInside(level_, c)) {
        if (At(n) == 0 || seen[IndexOf(n)]) continue;
        seen[IndexOf(n)] = true;
        queue.push_back(n);
      }
    }
    return seen;
  }

  // A straight road of land from start to start when the lakes cut them apart;
  // the road is its own image, so the level stays symmetric.
  void JoinStarts() {
    if (Reach(start1_)[IndexOf(start2_)]) return;
    const Axial a = ToAxial(start1_), b = ToAxial(start2_);
    const int n = Distance(start1_, start2_);
    for (int i = 0; i <= n; ++i) {
      // Cube rounding of the point i/n of the way.
      const double t = double(i) / n;
      const double q = a.q + (b.q - a.q) * t, r = a.r + (b.r - a.r) * t, s = -q - r;
      int rq = int(std::lround(q)), rr = int(std::lround(r));
      const int rs = int(std::lround(s));
      const double dq = std::abs(rq - q), dr = std::abs(rr - r), ds = std::abs(rs - s);
      if (dq > dr && dq > ds) {
        rq = -rr - rs;
      } else if (dr > ds) {
        rr = -rq - rs;
      }
      const GridCell c = FromAxial({rq, rr});
      Set(c, 1);
      if (!Image(c)) {
        // A cell without an image cannot be land: step round it on a neighbour that has one.
        for (GridCell side : NeighboursInside(level_, c)) Set(side, 1);
      }
    }
  }

  // Land that neither start can reach goes: every tile is in play.
  void DropIslands() {
    const std::vector<bool> reached = Reach(start1_);
    for (size_t i = 0; i < level_.Terrain.size(); ++i) {
      if (!reached[i]) level_.Terrain[i] = 0;
    }
  }

  // Kinds with intent: fresh land at home, withered land where the players meet
  // and on the narrow fords (quick gains that do not last), ripe land between.
  // The variant follows patches of country.
  void ChooseKinds() {
    const std::vector<uint8_t> variant = Patches();
    const int apart = Distance(start1_, start2_);
    for (size_t i = 0; i < level_.Terrain.size(); ++i) {
      const GridCell c = CellOf(i);
      const std::optional<GridCell> image = Image(c);
      if (At(c) == 0 || !image || IndexOf(*image) < i) continue;  // the image cell decides
      const int d1 = Distance(c, start1_), d2 = Distance(c, start2_);
      int land = 0;
      for (GridCell n : NeighboursInside(level_, c)) land += At(n) != 0;
      int terrainClass = 1;
      if (std::min(d1, d2) <= 1) {
        terrainClass = 0;
      } else if (land <= 2 || std::abs(d1 - d2) <= std::max(1, apart / 8)) {
        terrainClass = 2;
      } else if (std::min(d1, d2) <= std::max(2, apart / 4)) {
        terrainClass = 0;
      }
      Set(c, uint8_t(variant[i] + 3 * terrainClass));
    }
    Set(start1_, 1);
    EnsureEveryKind();
  }

  // Patches of one variant grown from random seeds over the whole grid.
  std::vector<uint8_t> Patches() {
    std::vector<uint8_t> variant(level_.Terrain.size(), 0);
    std::deque<GridCell> queue;
    const int seeds = std::max(3, Cells() / 30);
    for (int i = 0; i < seeds; ++i) {
      const GridCell c = RandomCell();
      if (variant[IndexOf(c)] != 0) continue;
      variant[IndexOf(c)] = uint8_t(1 + i % 3);
      queue.push_back(c);
    }
    while (!queue.empty()) {
      const GridCell c = queue.front();
      queue.pop_front();
      for (GridCell n : NeighboursInside(level_, c)) {
        if (variant[IndexOf(n)] != 0) continue;
        variant[IndexOf(n)] = variant[IndexOf(c)];
        queue.push_back(n);
      }
    }
    return variant;
  }

  // A kind the rules above left out is given to a random pair of tiles whose
  // own kind has tiles to spare.
  void EnsureEveryKind() {
    std::array<int, 10> count{};
    for (uint8_t t : level_.Terrain) ++count[t];
    std::vector<GridCell> spare;
    for (size_t i = 0; i < level_.Terrain.size(); ++i) {
      const GridCell c = CellOf(i);
      if (At(c) != 0 && c != start1_ && c != start2_ && Image(c) && *Image(c) != c) spare.push_back(c);
    }
    for (uint8_t kind = 1; kind <= 9 && !spare.empty(); ++kind) {
      for (int attempt = 0; count[kind] == 0 && attempt < 50; ++attempt) {
        const GridCell c = spare[size_t(draw_.Below(int(spare.size())))];
        if (count[At(c)] <= 2) continue;
        count[At(c)] -= 2;
        Set(c, kind);
        count[kind] += 2;
      }
    }
  }

  LevelData level_;
  Draw draw_;
  GridCell start1_, start2_;
};

}  // namespace

std::optional<LevelData> GenerateLevel(uint16_t maxX, uint16_t maxY, uint64_t seed) {
  if (maxX < kGenerateMinMaxX || maxY < kGenerateMinMaxY) return std::nullopt;
  // A draw that left the starts apart (a road blocked at the grid's edge) is drawn again.
  for (uint64_t attempt = 0; attempt < 16; ++attempt) {
    std::optional<LevelData> made = Builder(maxX, maxY, seed + attempt * 0x9E3779B97F4A7C15ull).Build();
    if (made && CheckPlayable(*made).empty()) return made;
  }
  return std::nullopt;
}

}  // namespace level
