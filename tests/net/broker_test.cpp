// The broker's side of online play without a broker: its address in the
// settings, and what a stranger on the broker can see and do with a game's
// messages (the games themselves run against a real broker in
// broker_games_test.py).
#include "net/broker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BrokerUrlTest, ReadsWhatTheSettingsMaySay) {
  struct Case {
    const char* Url;
    bool Ok, Tls;
    const char* Host;
    int Port;
  };
  const Case cases[] = {
      {"mqtt://127.0.0.1:1883", true, false, "127.0.0.1", 1883},
      {"mqtt://broker.example", true, false, "broker.example", 1883},
      {"mqtts://broker.example", true, true, "broker.example", 8883},
      {"mqtts://broker.example:9000/", true, true, "broker.example", 9000},
      {"http://broker.example", false, false, "", 0},
      {"mqtt://", false, false, "", 0},
      {"mqtt://host:0", false, false, "", 0},
      {"mqtt://host:70000", false, false, "", 0},
      {"mqtt://host:12a", false, false, "", 0},
      {"mqtt://host:", false, false, "", 0},
      {"", false, false, "", 0},
      {"mqtt://ann:s3cret@broker.example:1883", false, false, "", 0},  // shown and said: no password in it
  };
  for (const Case& c : cases) {
    std::string error;
    const auto a = net::ParseBrokerUrl(c.Url, error);
    ASSERT_EQ(a.has_value(), c.Ok) << c.Url;
    if (!c.Ok) {
      EXPECT_FALSE(error.empty()) << c.Url;
      continue;
    }
    EXPECT_EQ(a->Tls, c.Tls) << c.Url;
    EXPECT_EQ(a->Host, c.Host) << c.Url;
    EXPECT_EQ(a->Port, c.Port) << c.Url;
  }
}

TEST(BrokerKeysTest, TopicsComeFromTheSecretAndSealsBindTheirTopic) {
  const net::Secret secret = net::NewSecret();
  const net::BrokerKeys keys(secret), same(secret), other(net::NewSecret());
  // Both players find the same game; another code names another one.
  EXPECT_EQ(keys.Base(), same.Base());
  EXPECT_NE(keys.Base(), other.Base());
  EXPECT_EQ(keys.TurnTopic(7, "dev"), same.TurnTopic(7, "dev"));
  EXPECT_NE(keys.TurnTopic(7, "dev"), keys.TurnTopic(8, "dev"));
  EXPECT_NE(keys.TurnTopic(7, "dev"), keys.TurnTopic(7, "dew"));
  EXPECT_NE(keys.ClaimTopic(1), keys.ClaimTopic(2));

  const std::string topic = keys.TurnTopic(3, "dev");
  const std::string plain = R"({"type":"turn","from":3})";
  net::Bytes sealed = keys.Seal(topic, plain);
  EXPECT_EQ(std::string(sealed.begin(), sealed.end()).find("turn"), std::string::npos);
  EXPECT_EQ(same.Open(topic, sealed), plain);
  // Moved to another topic, opened with another game's key, or changed: refused.
  EXPECT_FALSE(keys.Open(keys.TurnTopic(4, "dev"), sealed));
  EXPECT_FALSE(other.Open(topic, sealed));
  sealed[sealed.size() / 2] ^= 1;
  EXPECT_FALSE(keys.Open(topic, sealed));
  EXPECT_FALSE(keys.Open(topic, net::Bytes(10, 0)));
  // The same message twice is sealed differently (a fresh nonce each time).
  EXPECT_NE(keys.Seal(topic, plain), keys.Seal(topic, plain));
}

}  // namespace
