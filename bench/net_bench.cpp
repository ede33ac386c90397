// Online play's costs per command: the hash of the whole match that both
// sides compare after every turn (on the largest shipped level and on the
// largest grid), and the bytes a turn takes on the wire.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ai/opponent.h"
#include "dealt_level.h"
#include "map/level_io.h"
#include "net/direct.h"
#include "net/secure_channel.h"
#include "net/session.h"

namespace {

void BM_MatchHashLargestLevel(benchmark::State& state) {
  const game::Match m = DealtLevel10().Record.SetUp();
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
    net::Session host = net::Session::Host(DealtLevel10(), 1, "1");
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

// From a turn played on one side to it checked and applied on the other, over
// ENet on 127.0.0.1 with the seal, the rules' checks and the match's hash: one
// iteration is one turn of a Normal-against-Normal game on the largest shipped
// level, played by one side and shown by the other. The window adds up to one
// tick of its 15 ms network timer to this.
void BM_TurnShownOverLoopback(benchmark::State& state) {
  const net::Secret secret{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  auto hostLink = net::DirectTransport::Host(0x7f000001u, 0, secret);
  auto guestLink = net::DirectTransport::Join(0x7f000001u, hostLink->Port(), secret);
  net::Session host = net::Session::Host(DealtLevel10(), 1, "1");
  net::Session guest = net::Session::Guest("1");
  using Kind = net::Transport::Event::Kind;
  // Connects and greets; every message goes through the real links.
  auto pump = [&](net::Transport& from, net::Session& session, int waitMs) {
    const net::Transport::Event e = from.Poll(waitMs);
    if (e.What == Kind::Connected) from.Send(session.Hello());
    if (e.What == Kind::Message) {
      const net::Session::Result r = session.Receive(e.Data);
      for (const std::string& m : r.Send) from.Send(m);
      return r.What;
    }
    return net::Session::Happened::Nothing;
  };
  for (int i = 0; i < 2000 && !(host.Known() && guest.Known()); ++i) {
    pump(*hostLink, host, 1);
    pump(*guestLink, guest, 1);
  }
  if (!guest.Known()) {
    state.SkipWithError("no connection over loopback");
    return;
  }
  TRandom random;
  random.Seed(5);
  for (auto _ : state) {
    if (host.Match().Over) {
      state.SkipWithError("the game ended");
      return;
    }
    const bool hostMoves = host.Match().Player == host.Side();
    net::Session& mover = hostMoves ? host : guest;
    net::Session& other = hostMoves ? guest : host;
    net::Transport& moverLink = hostMoves ? *hostLink : *guestLink;
    net::Transport& otherLink = hostMoves ? *guestLink : *hostLink;
    state.PauseTiming();
    const ai::Plan plan = ai::ChooseTurn(mover.Match(), ai::Strength::Normal, random);
    state.ResumeTiming();
    moverLink.Send(*mover.PlayTurn(plan));
    net::Session::Happened got = net::Session::Happened::Nothing;
    for (int i = 0; i < 5000 && got != net::Session::Happened::Turn; ++i) {
      got = pump(otherLink, other, 0);
      pump(moverLink, mover, 0);
    }
    if (got != net::Session::Happened::Turn) {
      state.SkipWithError("a turn did not arrive");
      return;
    }
  }
}
BENCHMARK(BM_TurnShownOverLoopback)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
