// kessarine-blunder-scan: plays Hard against Normal (Hard in both seats in
// turn) and counts Hard's turns that end with a stack of 10 or more snakes on
// a tile that vanishes at the coming round end, its regrouping unused, where
// one regrouping would have kept 10 or more of them.
//   kessarine-blunder-scan --games N --seed S LEVEL.gjl...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/headless_game.h"
#include "map/level_io.h"

namespace {

constexpr int kBigStack = 10;

struct Found {
  int Turns = 0, Cases = 0;
};

// The vanishing stacks Hard leaves at the end of its turn, printed: only
// where its regrouping is still unused and one would have kept 10 or more of
// them (an exchange with a surviving tile holding fewer, or a carry onto a
// surviving tile of the same element), and the turn does not win the game.
void Check(const game::Match& end, const std::string& where, Found& found) {
  if (!end.SwapAvailable) return;
  // A turn that wins the game at its end loses nothing by what vanishes.
  game::Match decided = end;
  game::Apply(decided, game::Command::EndTurn(), nullptr);
  if (decided.Over && decided.Winner == end.Player) return;
  const uint8_t me = end.Player;
  for (int x = 0; x < end.Columns(); ++x)
    for (int y = 0; y < end.Rows(); ++y) {
      const TCell& c = end.Board[x][y];
      if (c.Terrain == 0 || c.Owner != me || c.Life > 1 || c.Units < kBigStack) continue;
      int kept = 0;
      for (int u = 0; u < end.Columns(); ++u)
        for (int v = 0; v < end.Rows(); ++v) {
          const TCell& o = end.Board[u][v];
          if (o.Terrain == 0 || o.Owner != me || o.Life < 2) continue;
          kept = std::max(kept, c.Units - o.Units);
          if (o.Element == c.Element && o.Units + c.Units <= 255) kept = std::max(kept, int(c.Units));
        }
      if (kept < kBigStack) continue;
      ++found.Cases;
      std::printf("%s round %d player %d: %d snakes on (%d, %d) vanish, a regrouping kept %d\n",
                  where.c_str(), end.Round, me, c.Units, x, y, kept);
    }
}

}  // namespace

int main(int argc, char** argv) {
  int games = 0;
  unsigned seed = 1;
  std::vector<std::string> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--games" && i + 1 < argc) {
      games = std::atoi(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else {
      levels.push_back(a);
    }
  }
  if (games <= 0 || levels.empty()) {
    std::fprintf(stderr, "usage: kessarine-blunder-scan --games N --seed S LEVEL.gjl...\n");
    return 2;
  }
  Found found;
  for (const std::string& path : levels) {
    std::vector<uint8_t> bytes;
    level::LevelData level;
    if (!level::ReadLevelFile(path, bytes) || level::DecodeLevel(bytes, level) != level::DecodeError::None) {
      std::fprintf(stderr, "kessarine-blunder-scan: %s: cannot be read as a level\n", path.c_str());
      return 1;
    }
    for (int g = 0; g < games; ++g) {
      const uint32_t gameSeed = seed + unsigned(g);
      const uint8_t hard = uint8_t(1 + g % 2);
      TRandom deal;
      deal.Seed(gameSeed);
      game::Match m = game::SetUp(level, deal);
      ai::Opponent players[3] = {
          ai::Opponent(ai::Strength::Hard, 0),
          ai::Opponent(hard == 1 ? ai::Strength::Hard : ai::Strength::Normal, gameSeed * 2u + 1u),
          ai::Opponent(hard == 2 ? ai::Strength::Hard : ai::Strength::Normal, gameSeed * 2u + 2u)};
      const std::string where = path + " game " + std::to_string(g + 1);
      while (!m.Over && m.Round <= ai::kRoundLimit) {
        const game::Command c = players[m.Player].Next(m);
        if (c.Kind == game::CommandKind::EndTurn && m.Player == hard) {
          ++found.Turns;
          Check(m, where, found);
        }
        game::Apply(m, c, nullptr);
      }
    }
  }
  std::printf(
      "hard turns %d, stacks of %d or more left to vanish with a regrouping unused that kept them: %d\n",
      found.Turns, kBigStack, found.Cases);
  return 0;
}
