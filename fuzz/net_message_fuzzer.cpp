// Whatever the other side of an online game sends: lines of messages to a
// host whose guest has greeted it, and packets to an open secure channel.
// Nothing may crash; a message either ends the session or leaves a game that
// is still sound (its record, written out, loads as the same match).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/saved_game.h"
#include "net/secure_channel.h"
#include "net/session.h"

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "net_message_fuzzer: %s\n", what);
  std::abort();
}

// A small level: 4 x 3 tiles, starts at the corners.
game::SavedGame SmallGame() {
  game::SavedGame g;
  g.LevelName = "fuzz.gjl";
  g.LevelBytes = {3, 0, 2, 0, 0, 0, 0, 0, 3, 0, 2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3};
  level::LevelData data;
  if (level::DecodeLevel(g.LevelBytes, data) != level::DecodeError::None)
    Broken("the fixture level is damaged");
  TRandom deal;
  deal.Seed(1);
  g.Record.Reset(game::SetUp(data, deal));
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    // Packets, split at newlines, to a channel whose handshake is done.
    net::Secret secret{};
    net::SecureChannel host(net::Role::Host, secret), guest(net::Role::Guest, secret);
    const net::Bytes key = guest.Start();
    for (const net::Bytes& p : host.Receive(key).Replies) guest.Receive(p);
    for (const net::Bytes& p : guest.Receive(host.Start()).Replies) host.Receive(p);
    size_t start = 0;
    while (start <= rest.size()) {
      size_t end = rest.find('\n', start);
      if (end == std::string_view::npos) end = rest.size();
      const auto* p = reinterpret_cast<const uint8_t*>(rest.data()) + start;
      const auto r = host.Receive({p, end - start});
      if (r.State == net::SecureChannel::Status::Message) Broken("an unsealed packet was read as a message");
      start = end + 1;
    }
    return 0;
  }
  // Messages, one a line, to a host that a guest has greeted.
  net::Session host = net::Session::Host(SmallGame(), 1, "1.0.0");
  net::Session guest = net::Session::Guest("1.0.0");
  guest.Receive(host.Hello());
  for (const std::string& m : host.Receive(guest.Hello()).Send) guest.Receive(m);
  size_t start = 0;
  while (start <= rest.size() && !host.Ended()) {
    size_t end = rest.find('\n', start);
    if (end == std::string_view::npos) end = rest.size();
    host.Receive(rest.substr(start, end - start));
    start = end + 1;
  }
  if (!host.Ended()) {
    game::SavedGame again;
    game::Match reread;
    if (game::ReadSavedGame(game::WriteSavedGame(host.Game()), again, reread) != game::LoadError::None)
      Broken("the host's record no longer loads");
    if (!(reread == host.Match())) Broken("the host's record loads as another match");
  }
  return 0;
}
