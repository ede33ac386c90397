// Online play through a message broker: Normal-against-Normal games on the
// largest shipped level between two broker games in one process, through the
// broker named by KESSARINE_BROKER (bench/broker.sh starts one on 127.0.0.1):
// the round trip of a turn and how
// long a device takes to catch up on the whole stored game (bench/broker.sh
// adds the bytes the broker keeps per command). Skipped without a broker.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "ai/opponent.h"
#include "dealt_level.h"
#include "map/level_io.h"
#include "net/broker_game.h"

namespace {

using Clock = std::chrono::steady_clock;

net::BrokerConfig Config(const char* device) {
  net::BrokerConfig c;
  c.Url = std::getenv("KESSARINE_BROKER") ? std::getenv("KESSARINE_BROKER") : "";
  c.Device = device;
  return c;
}

// Polls until `done` or 10 s have passed; false on the time-out.
template <typename F>
bool PollUntil(std::initializer_list<net::BrokerGame*> games, F done) {
  const auto until = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > until) return false;
    for (net::BrokerGame* g : games) g->Poll();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void BM_BrokerGame(benchmark::State& state) {
  if (!std::getenv("KESSARINE_BROKER")) {
    state.SkipWithError("no broker: run bench/broker.sh");
    return;
  }
  std::vector<double> trips;
  double commands = 0, catchUpMs = 0;
  for (auto _ : state) {
    // Games until 500 commands are stored in all, as a player with a few
    // games that waited finds them on start.
    std::vector<net::Secret> secrets;
    size_t total = 0;
    TRandom random;
    random.Seed(5);
    while (total < 500) {
      std::string error;
      const net::Secret secret = net::NewSecret();
      auto host = net::BrokerGame::Create(Config("bench-host"), secret, DealtLevel10(), 1, "1", error);
      auto guest = net::BrokerGame::Join(Config("bench-guest"), secret, "1", false, error);
      if (!host || !guest || !PollUntil({host.get()}, [&] { return host->Ready(); }) ||
          !PollUntil({guest.get()}, [&] { return guest->Ready(); })) {
        state.SkipWithError("the broker did not answer");
        return;
      }
      for (int turn = 0; turn < 400 && !host->Record().Match().Over; ++turn) {
        net::BrokerGame& mover = host->Record().Match().Player == host->Side() ? *host : *guest;
        net::BrokerGame& other = &mover == host.get() ? *guest : *host;
        const ai::Plan plan = ai::ChooseTurn(mover.Record().Match(), ai::Strength::Normal, random);
        const auto t0 = Clock::now();
        if (!mover.PlayTurn(plan)) {
          state.SkipWithError("a turn was refused");
          return;
        }
        const size_t count = mover.Record().CommandCount();
        if (!PollUntil({&other, &mover}, [&] { return other.Record().CommandCount() == count; })) {
          state.SkipWithError("a turn did not arrive");
          return;
        }
        trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      total += host->Record().CommandCount();
      secrets.push_back(secret);
    }
    commands = double(total);
    // The device comes back and catches up on every game at once.
    const auto t0 = Clock::now();
    std::vector<std::unique_ptr<net::BrokerGame>> again;
    std::string error;
    for (const net::Secret& s : secrets)
      again.push_back(net::BrokerGame::Join(Config("bench-guest"), s, "1", true, error));
    size_t caught = 0;
    const bool ok = PollUntil({}, [&] {
      caught = 0;
      for (auto& g : again) {
        g->Poll();
        if (g->Ready()) caught += g->Record().CommandCount();
      }
      return caught == total;
    });
    if (!ok) {
      state.SkipWithError("catching up failed");
      return;
    }
    catchUpMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
  std::sort(trips.begin(), trips.end());
  state.counters["round_trip_median_ms"] = trips.empty() ? 0 : trips[trips.size() / 2];
  state.counters["round_trip_p90_ms"] = trips.empty() ? 0 : trips[trips.size() * 9 / 10];
  state.counters["commands"] = commands;
  state.counters["catch_up_ms"] = catchUpMs;
}
BENCHMARK(BM_BrokerGame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
