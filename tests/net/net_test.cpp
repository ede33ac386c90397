// Online play below the transport: invite codes, the secure channel and the
// game's protocol between two sessions that pass their messages by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "ai/opponent.h"
#include "game/saved_game.h"
#include "map/level_io.h"
#include "net/invite.h"
#include "net/secure_channel.h"
#include "net/session.h"
#include "support/shipped_level.h"

namespace {

using net::Session;

// ---- Invite codes ------------------------------------------------------------

TEST(InviteTest, CodesRoundTripAndAvoidLookAlikes) {
  for (int i = 0; i < 200; ++i) {
    net::Invite invite;
    invite.Kind = i % 2 ? net::InviteKind::Direct : net::InviteKind::Broker;
    invite.Host = i % 2 ? 0x7f000001u + uint32_t(i) : 0;
    invite.Port = i % 2 ? uint16_t(40000 + i) : 0;
    invite.Key = net::NewSecret();
    const std::string code = net::EncodeInvite(invite);
    EXPECT_EQ(code.find_first_of("0O1I"), std::string::npos) << code;
    net::Invite back;
    ASSERT_EQ(net::DecodeInvite(code, back), net::InviteError::None) << code;
    EXPECT_EQ(back, invite);
    // As a person types it: lower case, blanks for dashes.
    std::string typed = code;
    std::replace(typed.begin(), typed.end(), '-', ' ');
    std::transform(typed.begin(), typed.end(), typed.begin(), [](char c) { return char(std::tolower(c)); });
    ASSERT_EQ(net::DecodeInvite(typed, back), net::InviteError::None) << typed;
    EXPECT_EQ(back, invite);
  }
}

TEST(InviteTest, MistypedCodesAreToldApart) {
  net::Invite invite{net::InviteKind::Direct, 0x7f000001u, 47600, net::NewSecret()};
  const std::string code = net::EncodeInvite(invite);
  static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  net::Invite out;
  // Every single character changed is caught.
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] == '-') continue;
    std::string typo = code;
    typo[i] = kAlphabet[(std::string(kAlphabet).find(code[i]) + 7) % 32];
    EXPECT_NE(net::DecodeInvite(typo, out), net::InviteError::None) << typo;
  }
  EXPECT_EQ(net::DecodeInvite("", out), net::InviteError::Empty);
  EXPECT_EQ(net::DecodeInvite("ABCD-0BCD", out), net::InviteError::BadCharacter);
  EXPECT_EQ(net::DecodeInvite(code + "!", out), net::InviteError::BadCharacter);
  EXPECT_EQ(net::DecodeInvite(code.substr(0, code.size() - 1), out) == net::InviteError::None, false);
  EXPECT_EQ(net::DecodeInvite(code + "AB", out) == net::InviteError::None, false);
}

TEST(InviteTest, Addresses) {
  EXPECT_EQ(net::FormatAddress(0x7f000001u), "127.0.0.1");
  EXPECT_EQ(net::ParseAddress("192.168.10.254"), 0xc0a80afeu);
  for (const char* bad :
       {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "a.b.c.d", "1.2.3.4 ", "0001.2.3.4"})
    EXPECT_FALSE(net::ParseAddress(bad).has_value()) << bad;
}

// ---- The secure channel ------------------------------------------------------

// Runs the handshake between two channels, packets in the order given.
bool Handshake(net::SecureChannel& host, net::SecureChannel& guest) {
  std::deque<net::Bytes> toHost{guest.Start()}, toGuest{host.Start()};
  for (int rounds = 0; rounds < 10 && (!host.Established() || !guest.Established()); ++rounds) {
    auto pass = [](std::deque<net::Bytes>& in, net::SecureChannel& to, std::deque<net::Bytes>& back) {
      while (!in.empty()) {
        const auto r = to.Receive(in.front());
        in.pop_front();
        if (r.State == net::SecureChannel::Status::Failed) return false;
        for (const auto& p : r.Replies) back.push_back(p);
      }
      return true;
    };
    if (!pass(toHost, host, toGuest) || !pass(toGuest, guest, toHost)) return false;
  }
  return host.Established() && guest.Established();
}

net::Bytes Text(const std::string& s) {
  return net::Bytes(s.begin(), s.end());
}

TEST(SecureChannelTest, SameSecretTalksWrongSecretIsRefused) {
  const net::Secret secret = net::NewSecret();
  net::SecureChannel host(net::Role::Host, secret), guest(net::Role::Guest, secret);
  ASSERT_TRUE(Handshake(host, guest));
  for (int i = 0; i < 3; ++i) {
    const auto r = guest.Receive(host.Seal(Text("turn " + std::to_string(i))));
    ASSERT_EQ(r.State, net::SecureChannel::Status::Message);
    EXPECT_EQ(r.Plain, Text("turn " + std::to_string(i)));
    EXPECT_EQ(host.Receive(guest.Seal(Text("ok"))).Plain, Text("ok"));
  }

  net::SecureChannel host2(net::Role::Host, secret), stranger(net::Role::Guest, net::NewSecret());
  EXPECT_FALSE(Handshake(host2, stranger));
  EXPECT_FALSE(host2.Established());
}

TEST(SecureChannelTest, TamperedReplayedAndEarlyPacketsAreDroppedAndTheGameGoesOn) {
  const net::Secret secret = net::NewSecret();
  net::SecureChannel host(net::Role::Host, secret), guest(net::Role::Guest, secret);
  net::SecureChannel early(net::Role::Guest, secret);
  // A sealed packet before the handshake is not read.
  net::SecureChannel other(net::Role::Host, secret), otherGuest(net::Role::Guest, secret);
  ASSERT_TRUE(Handshake(other, otherGuest));
  EXPECT_EQ(early.Receive(other.Seal(Text("x"))).State, net::SecureChannel::Status::Refused);

  ASSERT_TRUE(Handshake(host, guest));
  const net::Bytes first = host.Seal(Text("first"));
  ASSERT_EQ(guest.Receive(first).State, net::SecureChannel::Status::Message);
  // Replayed.
  auto r = guest.Receive(first);
  EXPECT_EQ(r.State, net::SecureChannel::Status::Refused);
  EXPECT_NE(r.Error.find("replayed"), std::string::npos) << r.Error;
  // Every byte changed in turn.
  const net::Bytes second = host.Seal(Text("second"));
  for (size_t i = 0; i < second.size(); ++i) {
    net::Bytes changed = second;
    changed[i] ^= 0x20;
    EXPECT_EQ(guest.Receive(changed).State, net::SecureChannel::Status::Refused) << "byte " << i;
  }
  // From another connection with the same secret: other keys.
  EXPECT_EQ(guest.Receive(other.Seal(Text("x"))).State, net::SecureChannel::Status::Refused);
  // Garbage of every kind.
  for (const net::Bytes& junk :
       {net::Bytes{}, net::Bytes{0x4b}, net::Bytes{0x50, 1, 2}, net::Bytes(3000, 0x53)})
    EXPECT_EQ(guest.Receive(junk).State, net::SecureChannel::Status::Refused);
  // And the real packet still arrives.
  r = guest.Receive(second);
  ASSERT_EQ(r.State, net::SecureChannel::Status::Message);
  EXPECT_EQ(r.Plain, Text("second"));
}

// ---- The game's protocol -----------------------------------------------------

game::SavedGame NewGame(int levelNumber, uint32_t seed) {
  game::SavedGame g;
  const level::LevelData data = ShippedLevel(levelNumber, &g.LevelBytes);
  TRandom deal;
  deal.Seed(seed);
  g.LevelName = "Level" + std::to_string(levelNumber) + ".gjl";
  g.Seed = seed;
  g.Record.Reset(game::SetUp(data, deal));
  return g;
}

// Two sessions and the messages between them, passed by hand.
struct Link {
  Session& A;
  Session& B;
  std::deque<std::string> ToA, ToB;
  std::vector<Session::Result> AtA, AtB;

  void Send(Session::Result r, bool fromA) {
    for (auto& m : r.Send) (fromA ? ToB : ToA).push_back(std::move(m));
  }
  // Passes messages until none are left.
  void Pump() {
    for (int i = 0; i < 10000 && (!ToA.empty() || !ToB.empty()); ++i) {
      if (!ToA.empty()) {
        auto r = A.Receive(ToA.front());
        ToA.pop_front();
        Send(r, true);
        AtA.push_back(std::move(r));
      }
      if (!ToB.empty()) {
        auto r = B.Receive(ToB.front());
        ToB.pop_front();
        Send(r, false);
        AtB.push_back(std::move(r));
      }
    }
  }
  void Connect() {
    ToB.push_back(A.Hello());
    ToA.push_back(B.Hello());
    Pump();
  }
};

// Plays one turn for the session whose side is to move, chosen by `cpu`.
void PlayOneTurn(Session& mover, ai::Strength strength, TRandom& random, Link& link) {
  const ai::Plan plan = ai::ChooseTurn(mover.Match(), strength, random);
  const auto message = mover.PlayTurn(plan);
  ASSERT_TRUE(message.has_value());
  (&mover == &link.A ? link.ToB : link.ToA).push_back(*message);
  link.Pump();
}

Session& ToMove(Session& a, Session& b) {
  return a.Match().Player == a.Side() ? a : b;
}

TEST(SessionTest, WholeGamesOnEveryLevelEndInTheSameMatchAndSavedGame) {
  for (int level = 0; level <= 10; ++level) {
    Session host = Session::Host(NewGame(level, 100u + uint32_t(level)), uint8_t(1 + level % 2), "1.0.0");
    Session guest = Session::Guest("1.0.0");
    Link link{host, guest, {}, {}, {}, {}};
    link.Connect();
    ASSERT_TRUE(guest.Known()) << level;
    EXPECT_EQ(guest.Side(), 3 - host.Side());
    TRandom random;
    random.Seed(uint32_t(level));
    for (int turn = 0; turn < 2000 && !host.Match().Over; ++turn) {
      PlayOneTurn(ToMove(host, guest), ai::Strength::Easy, random, link);
      ASSERT_FALSE(host.Ended() || guest.Ended()) << level;
    }
    EXPECT_TRUE(host.Match() == guest.Match()) << level;
    EXPECT_EQ(game::WriteSavedGame(host.Game()), game::WriteSavedGame(guest.Game())) << level;
  }
}

TEST(SessionTest, AResumedGuestCatchesUpWithNothingLostOrDoubled) {
  Session host = Session::Host(NewGame(3, 7), 1, "1.0.0");
  Session guest = Session::Guest("1.0.0");
  Link link{host, guest, {}, {}, {}, {}};
  link.Connect();
  TRandom random;
  random.Seed(1);
  game::SavedGame kept;
  for (int turn = 0; turn < 30 && !host.Match().Over; ++turn) {
    if (turn == 10) kept = guest.Game();  // the guest's file as it stood when it was killed
    PlayOneTurn(ToMove(host, guest), ai::Strength::Normal, random, link);
  }
  // The guest comes back with its older file; the host sends what it lacks.
  Session back = Session::Guest("1.0.0", kept);
  Link again{host, back, {}, {}, {}, {}};
  host = Session::Host(host.Game(), host.Side(), "1.0.0");  // the host restarted from its file too
  again.Connect();
  EXPECT_FALSE(back.Ended());
  EXPECT_EQ(back.CommandCount(), host.CommandCount());
  EXPECT_EQ(game::WriteSavedGame(back.Game()), game::WriteSavedGame(host.Game()));
  // Sent twice after a reconnection: applied once.
  const std::string hello = back.Hello();
  auto r = host.Receive(hello);
  EXPECT_EQ(r.What, Session::Happened::Ended);  // a second greeting is a fault
}

TEST(SessionTest, MismatchesEndWithTheirMessage) {
  struct Case {
    const char* hostVersion;
    const char* guestVersion;
    bool otherGame;
    const char* message;
  } cases[] = {
      {"1.4", "1.3", false, "The host runs version 1.4, you run 1.3."},
      {"1.0.0", "1.0.0", true, "The host's game is not the game saved here."},
  };
  for (const Case& c : cases) {
    Session host = Session::Host(NewGame(1, 5), 1, c.hostVersion);
    Session guest =
        c.otherGame ? Session::Guest(c.guestVersion, NewGame(2, 5)) : Session::Guest(c.guestVersion);
    Link link{host, guest, {}, {}, {}, {}};
    link.Connect();
    EXPECT_TRUE(host.Ended());
    EXPECT_TRUE(guest.Ended());
    const auto ended = std::find_if(link.AtB.begin(), link.AtB.end(),
                                    [](const auto& r) { return r.What == Session::Happened::Ended; });
    ASSERT_NE(ended, link.AtB.end());
    EXPECT_EQ(ended->Text, c.message);
  }
}

TEST(SessionTest, AnIllegalOrDivergingTurnIsRepairedOnceThenOutOfSync) {
  Session host = Session::Host(NewGame(0, 3), 2, "1.0.0");
  Session guest = Session::Guest("1.0.0");
  Link link{host, guest, {}, {}, {}, {}};
  link.Connect();
  ASSERT_EQ(guest.Side(), 1);
  // The guest (player 1) sends an attack from a cell it does not own.
  link.ToA.push_back(
      R"({"type":"turn","from":0,"player":1,"commands":[{"player":1,"command":"attack","from":[0,0],"to":[1,0]},{"player":1,"command":"end turn"}],"hash":"00000000000000000000000000000000"})");
  link.Pump();
  EXPECT_FALSE(host.Ended());
  EXPECT_FALSE(guest.Ended());
  EXPECT_EQ(host.CommandCount(), 0u);  // refused, not applied
  EXPECT_TRUE(host.Match() == guest.Match());
  // A legal turn with a wrong hash: the second disagreement ends the game.
  link.ToA.push_back(
      R"({"type":"turn","from":0,"player":1,"commands":[{"player":1,"command":"end turn"}],"hash":"00000000000000000000000000000000"})");
  link.Pump();
  EXPECT_TRUE(host.Ended());
  const auto& last = link.AtA.back();
  EXPECT_EQ(last.What, Session::Happened::Ended);
  EXPECT_NE(last.Text.find("Out of sync"), std::string::npos) << last.Text;
}

TEST(SessionTest, HostileMessagesEndTheConnectionNeverTheProgram) {
  const std::string tooMany = [] {
    std::string s =
        R"({"type":"turn","from":0,"player":1,"hash":"00000000000000000000000000000000","commands":[)";
    for (int i = 0; i < 65; ++i) s += std::string(i ? "," : "") + R"({"player":1,"command":"put back"})";
    return s + "]}";
  }();
  const std::string messages[] = {
      "",
      "not json",
      "[1,2,3]",
      R"({"type":"shout"})",
      R"({"type":"turn","from":0,"player":1,"commands":[],"hash":"x"})",
      R"({"type":"turn","from":-1,"player":1,"commands":[{"command":"end turn"}],"hash":"00000000000000000000000000000000"})",
      R"({"type":"turn","from":0,"player":1,"commands":[{"player":1,"command":"fly"}],"hash":"00000000000000000000000000000000"})",
      R"({"type":"game","side":1,"head":{},"commands":[]})",
      R"({"type":"hello","protocol":1})",
      tooMany,
      std::string(net::kMaxMessage + 1, ' '),
  };
  for (const std::string& m : messages) {
    Session host = Session::Host(NewGame(0, 3), 1, "1.0.0");
    Session guest = Session::Guest("1.0.0");
    Link link{host, guest, {}, {}, {}, {}};
    link.Connect();
    ASSERT_TRUE(guest.Known());
    const auto r = host.Receive(m);
    EXPECT_EQ(r.What, Session::Happened::Ended) << m.substr(0, 80);
    EXPECT_FALSE(r.Text.empty());
    EXPECT_EQ(host.CommandCount(), 0u);
  }
  // Before the greeting, a turn is not read.
  Session host = Session::Host(NewGame(0, 3), 1, "1.0.0");
  EXPECT_EQ(
      host.Receive(R"({"type":"turn","from":0,"player":2,"commands":[{"command":"end turn"}],"hash":"0"})")
          .What,
      Session::Happened::Ended);
}

}  // namespace
