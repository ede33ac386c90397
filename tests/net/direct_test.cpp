// The direct connection over loopback: the other player gets in with the
// code, a stranger with a wrong code does not, and the host keeps waiting.
// Every loop here is bounded in rounds and time.
#include "net/direct.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Kind = net::Transport::Event::Kind;
constexpr uint32_t kLoopback = 0x7f000001u;

// Polls both ends until `done` or about three seconds have passed; returns
// the events the host and the guest saw.
template <typename Done>
void PollBoth(net::DirectTransport& host, net::DirectTransport& guest,
              std::vector<net::Transport::Event>& atHost, std::vector<net::Transport::Event>& atGuest,
              Done done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done() && std::chrono::steady_clock::now() < until) {
    if (auto e = host.Poll(5); e.What != Kind::None) atHost.push_back(e);
    if (auto e = guest.Poll(5); e.What != Kind::None) atGuest.push_back(e);
  }
}

bool Saw(const std::vector<net::Transport::Event>& events, Kind kind, const std::string& data = "") {
  for (const auto& e : events)
    if (e.What == kind && (data.empty() || e.Data == data)) return true;
  return false;
}

TEST(DirectTransportTest, TheCodeGetsInAWrongCodeDoesNot) {
  const net::Secret secret = net::NewSecret();
  auto host = net::DirectTransport::Host(kLoopback, 0, secret);
  ASSERT_FALSE(host->Failed());
  ASSERT_NE(host->Port(), 0);

  std::vector<net::Transport::Event> atHost, atGuest;
  auto stranger = net::DirectTransport::Join(kLoopback, host->Port(), net::NewSecret(), 2000);
  PollBoth(*host, *stranger, atHost, atGuest,
           [&] { return Saw(atGuest, Kind::Failed) && Saw(atHost, Kind::Refused); });
  EXPECT_TRUE(Saw(atGuest, Kind::Failed, "Wrong code"));
  EXPECT_TRUE(Saw(atHost, Kind::Refused));
  EXPECT_FALSE(Saw(atHost, Kind::Connected));

  atHost.clear();
  atGuest.clear();
  auto guest = net::DirectTransport::Join(kLoopback, host->Port(), secret, 2000);
  PollBoth(*host, *guest, atHost, atGuest,
           [&] { return Saw(atHost, Kind::Connected) && Saw(atGuest, Kind::Connected); });
  ASSERT_TRUE(Saw(atHost, Kind::Connected));
  ASSERT_TRUE(Saw(atGuest, Kind::Connected));

  const std::string big(200000, 'x');  // larger than one datagram: carried in pieces
  EXPECT_TRUE(host->Send("hello guest"));
  EXPECT_TRUE(guest->Send(big));
  PollBoth(*host, *guest, atHost, atGuest,
           [&] { return Saw(atGuest, Kind::Message, "hello guest") && Saw(atHost, Kind::Message, big); });
  EXPECT_TRUE(Saw(atGuest, Kind::Message, "hello guest"));
  EXPECT_TRUE(Saw(atHost, Kind::Message, big));
}

TEST(DirectTransportTest, NobodyAnsweringIsSaidPlainly) {
  // A port on loopback where nothing listens.
  auto probe = net::DirectTransport::Host(kLoopback, 0, net::NewSecret());
  const uint16_t port = probe->Port();
  probe.reset();
  auto guest = net::DirectTransport::Join(kLoopback, port, net::NewSecret(), 500);
  net::Transport::Event e;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (e.What == Kind::None && std::chrono::steady_clock::now() < until) e = guest->Poll(20);
  EXPECT_EQ(e.What, Kind::Failed);
  EXPECT_EQ(e.Data, "No game with this code answered: is the host still waiting?");
}

}  // namespace
