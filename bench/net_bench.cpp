// Online play's costs per command: the hash of the whole match that both
// sides compare after every turn (on the largest shipped level and on the
// largest grid), and the bytes a turn takes on the wire.
#include <benchmark/benchmark.h>

#include <string>

#include "ai/opponent.h"
#include "map/level_io.h"
#include "net/secure_channel.h"
#include "net/session.h"

namespace {

game::SavedGame Level10() {
  game::SavedGame g;
  level::LevelData level;
  level::ReadLevelFile(std::string(KESSARINE_GAME_DIR) + "/Level/Level10.gjl", g.LevelBytes);
  level::DecodeLevel(g.LevelBytes, level);
  TRandom deal;
  deal.Seed(3);
  g.Seed = 3;
  g.Record.Reset(game::SetUp(level, deal));
  return g;
}

void BM_MatchHashLargestLevel(benchmark::State& state) {
  const game::Match m = Level10().Record.SetUp();
  for (auto _ : state) benchmark::DoNotOptimize(net::MatchHash(m));
}
BENCHMARK(BM_MatchHashLargestLevel);

void BM_MatchHashLargestGrid(benchmark::State& state) {
  game::Match m;
  m.Board.Resize(1001, 101);
  for (auto _ : state) benchmark::DoNotOptimize(net::MatchHash(m));
}
BENCHMARK(BM_MatchHashLargestGrid);

// A Normal-against-Normal game on the largest shipped level between two
// sessions: the mean bytes of a sealed turn message and its commands.
void BM_TurnBytes(benchmark::State& state) {
  double bytes = 0, turns = 0, commands = 0;
  for (auto _ : state) {
    net::Session host = net::Session::Host(Level10(), 1, "1");
    net::Session guest = net::Session::Guest("1");
    guest.Receive(host.Hello());
    for (const auto& m : host.Receive(guest.Hello()).Send) guest.Receive(m);
    TRandom random;
    random.Seed(5);
    for (int turn = 0; turn < 200 && !host.Match().Over; ++turn) {
      net::Session& mover = host.Match().Player == host.Side() ? host : guest;
      net::Session& other = &mover == &host ? guest : host;
      const ai::Plan plan = ai::ChooseTurn(mover.Match(), ai::Strength::Normal, random);
      const auto message = mover.PlayTurn(plan);
      if (!message) {
        state.SkipWithError("a turn was refused");
        return;
      }
      other.Receive(*message);
      // The seal adds its kind, counter and tag: 1 + 8 + 16 bytes.
      bytes += double(message->size() + 25);
      commands += double(plan.size());
      ++turns;
    }
  }
  state.counters["bytes_per_turn"] = bytes / turns;
  state.counters["bytes_per_command"] = bytes / commands;
}
BENCHMARK(BM_TurnBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
