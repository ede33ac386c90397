// The rules core on its own: listing and playing commands, copying a match,
// and loading a long saved game.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "game/saved_game.h"
#include "map/level_io.h"

namespace {

level::LevelData LoadLevel(const std::string& path) {
  std::vector<uint8_t> bytes;
  level::LevelData data;
  if (!level::ReadLevelFile(path, bytes) || level::DecodeLevel(bytes, data) != level::DecodeError::None) {
    throw std::runtime_error("cannot read " + path);
  }
  return data;
}

// The largest shipped level (44 x 32).
const level::LevelData& Shipped() {
  static const level::LevelData data = LoadLevel("Level/Level10.gjl");
  return data;
}

// The largest shipped level's size, every cell a fresh tile of the kind that
// lasts longest: patient players live on it for hundreds of rounds.
const level::LevelData& Fresh44x32() {
  static const level::LevelData data = [] {
    level::LevelData d;
    d.MaxX = 43;
    d.MaxY = 31;
    d.Terrain.assign(44 * 32, 1);
    d.Start2X = 43;
    d.Start2Y = 31;
    return d;
  }();
  return data;
}

// The largest grid the editor makes, every cell a tile, starts in two corners.
const level::LevelData& Largest() {
  static const level::LevelData data = [] {
    level::LevelData d;
    d.MaxX = 1000;
    d.MaxY = 100;
    for (int x = 0; x <= d.MaxX; ++x)
      for (int y = 0; y <= d.MaxY; ++y) d.Terrain.push_back(uint8_t(1 + (x + y) % 3));
    d.Start2X = 1000;
    d.Start2Y = 100;
    return d;
  }();
  return data;
}

// A patient player: keeps its biggest stack on its longest-lived tile and
// takes a new tile (the cheapest to take) only when its land is running out.
// Such players keep a game going for hundreds of rounds.
std::vector<game::Command> Turn(const game::Match& m, std::vector<game::Command>& legal) {
  game::LegalCommands(m, legal);
  TCellPos biggest{}, oldest{};
  int most = -1, longest = -1, tiles = 0;
  for (const game::Command& c : legal) {
    if (c.Kind != game::CommandKind::PickUp) continue;
    ++tiles;
    if (m.At(c.A).Units > most) most = m.At(c.A).Units, biggest = c.A;
    if (m.At(c.A).Life > longest) longest = m.At(c.A).Life, oldest = c.A;
  }
  std::vector<game::Command> turn;
  if (tiles > 0 && (tiles < 3 || longest <= 2)) {
    // The cheapest conquest (fewest snakes lost), then the longest-lived tile.
    int best = -1;
    game::Command attack{};
    bool exchange = false;
    for (const game::Command& c : legal) {
      if (c.Kind != game::CommandKind::Attack) continue;
      for (const bool move : {false, true}) {
        // The stack stays on the attacking tile: never on one about to vanish.
        if (move && m.At(c.A).Life <= 1) continue;
        TCell a = m.At(move ? biggest : c.A), t = m.At(c.B);
        const int before = a.Units;
        if (!game::Fight(a, t, m.Player)) continue;
        const int score = (255 - (before - a.Units)) * 256 + t.Life;
        if (score > best) {
          best = score;
          attack = c;
          exchange = move && !(biggest == c.A);
        }
      }
    }
    if (best >= 0) {
      if (exchange) turn.push_back(game::Command::Exchange(biggest, attack.A));
      turn.push_back(attack);
    }
  } else if (tiles > 1 && !(biggest == oldest)) {
    turn.push_back(game::Command::Exchange(biggest, oldest));
  }
  turn.push_back(game::Command::EndTurn());
  return turn;
}

// The match after `rounds` rounds of greedy play from seed 1 (or its end),
// recorded when `record` is given.
game::Match Play(const level::LevelData& level, int rounds, game::SavedGame* record = nullptr) {
  TRandom random;
  random.Seed(1);
  game::Match m = game::SetUp(level, random);
  if (record) {
    record->LevelBytes = level::EncodeLevel(level);
    record->Seed = 1;
    record->Record.Reset(m);
  }
  std::vector<game::Command> legal;
  while (!m.Over && m.Round <= rounds) {
    for (const game::Command& c : Turn(m, legal)) {
      if (record) record->Record.Record(m, c);
      game::Apply(m, c, nullptr);
    }
  }
  return m;
}

void BM_LegalCommands(benchmark::State& state, const level::LevelData& level) {
  const game::Match m = Play(level, 15);
  std::vector<game::Command> out;
  for (auto _ : state) {
    game::LegalCommands(m, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["commands"] = double(out.size());
  state.counters["round"] = m.Round;
}
BENCHMARK_CAPTURE(BM_LegalCommands, shipped_44x32, Shipped());
BENCHMARK_CAPTURE(BM_LegalCommands, grid_1001x101, Largest());

// One attack on a copy of the position: the copy is what a search pays too.
void BM_CopyAndAttack(benchmark::State& state, const level::LevelData& level) {
  const game::Match m = Play(level, 15);
  std::vector<game::Command> legal;
  game::LegalCommands(m, legal);
  const game::Command attack = legal.size() > 1 ? legal[legal.size() - 2] : legal[0];
  for (auto _ : state) {
    game::Match next = m;
    game::Apply(next, attack, nullptr);
    benchmark::DoNotOptimize(next.Board[0]);
  }
}
BENCHMARK_CAPTURE(BM_CopyAndAttack, shipped_44x32, Shipped());
BENCHMARK_CAPTURE(BM_CopyAndAttack, grid_1001x101, Largest());

// An end of turn that ends the round: wear, growth and ageing of every owned tile.
void BM_ApplyRoundEnd(benchmark::State& state, const level::LevelData& level) {
  game::Match m = Play(level, 15);
  if (m.Player == 1) game::Apply(m, game::Command::EndTurn(), nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    game::Match next = m;
    state.ResumeTiming();
    game::Apply(next, game::Command::EndTurn(), nullptr);
    benchmark::DoNotOptimize(next.Board[0]);
  }
}
BENCHMARK_CAPTURE(BM_ApplyRoundEnd, shipped_44x32, Shipped());
BENCHMARK_CAPTURE(BM_ApplyRoundEnd, grid_1001x101, Largest());

void BM_MatchCopy(benchmark::State& state, const level::LevelData& level) {
  TRandom random;
  random.Seed(1);
  const game::Match m = game::SetUp(level, random);
  for (auto _ : state) {
    game::Match copy = m;
    benchmark::DoNotOptimize(copy.Board[0]);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * m.Columns() * m.Rows() * int64_t(sizeof(TCell)));
}
BENCHMARK_CAPTURE(BM_MatchCopy, shipped_44x32, Shipped());
BENCHMARK_CAPTURE(BM_MatchCopy, grid_1001x101, Largest());

// Reading, checking and replaying a saved game of 200 rounds (or as many as
// the game lasts: the counters say).
void BM_LoadSavedGame200Rounds(benchmark::State& state, const level::LevelData& level) {
  game::SavedGame saved;
  const game::Match last = Play(level, 200, &saved);
  const std::string text = game::WriteSavedGame(saved);
  for (auto _ : state) {
    game::SavedGame read;
    game::Match current;
    if (game::ReadSavedGame(text, read, current) != game::LoadError::None) state.SkipWithError("refused");
  }
  state.counters["rounds"] = last.Round;
  state.counters["commands"] = double(saved.Record.Commands().size());
  state.counters["bytes"] = double(text.size());
}
BENCHMARK_CAPTURE(BM_LoadSavedGame200Rounds, fresh_44x32, Fresh44x32())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSavedGame200Rounds, grid_1001x101, Largest())->Unit(benchmark::kMillisecond);

}  // namespace
