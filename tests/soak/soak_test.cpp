// Random-play soak: two random players play whole games on every shipped
// level through the script runner (pointer moves, left and right presses on
// their own and neighbouring tiles, Enter, the odd Esc answered No, waits), and
// the game's invariants are checked after every action. Every game must end
// with a result and a return to the menu, because owned tiles vanish.
//
// KESSARINE_SOAK_GAMES sets the number of games in all (default 275, spread
// over the eleven levels); KESSARINE_SOAK_SEED the first seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game_invariants.h"
#include "support/game_fixture.h"

namespace {

constexpr int kLevels = 11;
constexpr int kRoundCap = 3000;  // far beyond any shipped level's last tile

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

struct Tally {
  long games = 0, actions = 0, rounds = 0, attacks = 0, wins[3] = {};
};

class SoakTest : public GameTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Runner().Backend().OnModal = [this](const tk::ModalRequest& r) {
      tk::ModalAnswer a;
      if (r.Type == tk::ModalRequest::Kind::MessageBox) {
        boxes_.push_back(r.Text);
        a.Result = r.ButtonSet == tk::Buttons::YesNo ? tk::ModalResult::No : tk::ModalResult::Ok;
        a.HoldMs = hold_;
      } else {
        a.Path = levelPath_;
      }
      return a;
    };
  }

  // One script line with the invariants checked around it.
  void Act(const std::string& line) {
    const invariants::Snapshot before = invariants::Take(Form());
    ASSERT_EQ(Runner().RunLine(line, 0), ScriptRunner::kOk) << line << "\n" << Output();
    const std::string broken = invariants::Check(before, invariants::Take(Form()));
    ASSERT_TRUE(broken.empty()) << broken << "\nafter \"" << line << "\" in round " << Game().Round
                                << ", game seed " << seed_;
    ++tally_.actions;
  }

  // Scrolls the view to the cell as a player resting at the edge would, then points at its centre.
  void PointAt(TCellPos c) {
    TGameState& g = Game();
    const int maxSX = std::max(0, int(g.MaxX) - g.ViewCols + 1);
    const int maxSY = std::max(0, int(g.MaxY) - g.ViewRows + 3);
    g.ScrollX = uint16_t(std::clamp(int(c.X) - 7, 0, maxSX));
    g.ScrollY = uint16_t(std::clamp(int(c.Y) - 5, 0, maxSY));
    const TPixel p = Form().TileOrigin(c.X, c.Y);
    Act("move " + std::to_string(p.X + 32) + " " + std::to_string(p.Y + 32));
  }

  std::vector<TCellPos> Owned(uint8_t player) {
    std::vector<TCellPos> cells;
    const TGameState& g = Game();
    for (int x = 0; x <= g.MaxX; ++x)
      for (int y = 0; y <= g.MaxY; ++y)
        if (g.Map[x][y].Terrain > 0 && g.Map[x][y].Owner == player)
          cells.push_back({uint16_t(x), uint16_t(y)});
    return cells;
  }

  std::vector<TCellPos> TargetsNear(TCellPos c, uint8_t player) {
    std::vector<TCellPos> out;
    const TGameState& g = Game();
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const int x = c.X + dx, y = c.Y + dy;
        if (!Form().InsideMap(x, y)) continue;
        const TCellPos n{uint16_t(x), uint16_t(y)};
        if (AreNeighbours(c, n) && g.Map[x][y].Terrain > 0 && g.Map[x][y].Owner != player) out.push_back(n);
      }
    }
    return out;
  }

  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng_)];
  }
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  // One turn of a random player: a few of the things a player may do, then Enter.
  void PlayTurn() {
    const uint8_t me = Game().CurrentPlayer;
    const int actions = Roll(6);
    for (int i = 0; i < actions && Game().ScreenMode == 4; ++i) {
      const std::vector<TCellPos> mine = Owned(me);
      if (mine.empty()) break;
      switch (Roll(10)) {
        case 0:
        case 1:
        case 2: {  // attack: select a tile, press a neighbour
          const TCellPos from = Pick(mine);
          const std::vector<TCellPos> targets = TargetsNear(from, me);
          if (targets.empty()) break;
          PointAt(from);
          Act("press left");
          const bool couldAttack = Game().MoveAvailable;
          PointAt(Pick(targets));
          Act("press left");
          if (couldAttack && !Game().MoveAvailable) ++tally_.attacks;
          break;
        }
        case 3:
        case 4:  // swap: two own tiles, or a select and deselect of one
          PointAt(Pick(mine));
          Act("press left");
          PointAt(Pick(mine));
          Act("press left");
          break;
        case 5:
        case 6:  // pick up or put down
          PointAt(Pick(mine));
          Act("press right");
          break;
        case 7: {  // a press anywhere on the map, or a middle press
          const TGameState& g = Game();
          PointAt({uint16_t(Roll(g.MaxX + 1)), uint16_t(Roll(g.MaxY + 1))});
          Act(Roll(4) ? "press left" : "press middle");
          break;
        }
        case 8:  // thinks about leaving, stays
          Act("key 27");
          break;
        default:
          Act("wait " + std::to_string(Roll(2) ? 40 : 300));
          break;
      }
      if (HasFatalFailure()) return;
    }
    Act("key 13");
  }

  void PlayGame(int level) {
    seed_ = uint32_t(EnvNumber("KESSARINE_SOAK_SEED", 1)) + uint32_t(tally_.games) * 7919u +
            uint32_t(level) * 104729u;
    rng_.seed(seed_);
    Form().Random.Seed(seed_);
    boxes_.clear();
    hold_ = 0;
    Act("move 512 270");
    Act("press left");
    ASSERT_EQ(Game().ScreenMode, 4);
    ASSERT_EQ(boxes_.size(), 0u) << "the level did not load: " << levelPath_;
    while (Game().ScreenMode == 4) {
      ASSERT_LT(Game().Round, kRoundCap) << "no result after " << kRoundCap << " rounds, seed " << seed_;
      hold_ = Roll(8) == 0 ? 400 : 0;  // some boxes stay open while the timers run
      PlayTurn();
      if (HasFatalFailure()) return;
    }
    ASSERT_FALSE(boxes_.empty());
    const std::string& result = boxes_.back();
    ASSERT_TRUE(result == "Player 1 wins!" || result == "Player 2 wins!" || result == texts::kNobodyWins)
        << result;
    ASSERT_EQ(Game().ScreenMode, 1) << "not back on the menu after " << result;
    ++tally_.wins[result == texts::kNobodyWins ? 0 : result[7] - '0'];
    tally_.rounds += Game().Round;
    ++tally_.games;
  }

  std::vector<std::string> boxes_;
  std::string levelPath_;
  tk::Millis hold_ = 0;
  std::mt19937 rng_;
  uint32_t seed_ = 0;
  Tally tally_;
};

TEST_P(SoakTest, RandomPlayersFinishEveryGameWithTheInvariantsKept) {
  const int level = GetParam();
  levelPath_ = Game().AppDir + "Level/Level" + std::to_string(level) + ".gjl";
  if (access(levelPath_.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << levelPath_;
  const long total = EnvNumber("KESSARINE_SOAK_GAMES", 275);
  const long games = total / kLevels + (level < total % kLevels ? 1 : 0);
  for (long n = 0; n < games; ++n) {
    PlayGame(level);
    if (HasFatalFailure()) return;
  }
  std::printf("soak: Level%d: %ld games, %ld actions, %ld rounds, %ld attacks; wins %ld / %ld, nobody %ld\n",
              level, tally_.games, tally_.actions, tally_.rounds, tally_.attacks, tally_.wins[1],
              tally_.wins[2], tally_.wins[0]);
  RecordProperty("games", int(tally_.games));
  RecordProperty("actions", int(tally_.actions));
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SoakTest, ::testing::Range(0, kLevels),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Level" + std::to_string(p.param);
                         });

}  // namespace
