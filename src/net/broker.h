// A connection to an MQTT message broker, where two players who cannot reach
// each other directly meet, and where a game waits while either is away.
// The broker is a stranger: it sees topics made from the game's secret and
// sealed bytes, never a level, a name or a command. Connecting, name
// resolution, TLS and reconnecting happen on the link's own thread; the
// window only takes what has arrived.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/saved_game.h"
#include "net/invite.h"
#include "net/secure_channel.h"

struct mosquitto;
struct mosquitto_message;

namespace net {

// What the settings say about the broker, and who this player is.
struct BrokerConfig {
  std::string Url;  // mqtt://host:port or mqtts://host:port
  std::string User, Password;
  std::string Ca;      // a CA file for TLS; empty: the system's
  std::string Device;  // this installation's id: one device plays a side
  // This machine's copy of a game (by GameId), for turns played while the
  // broker was out of reach; nothing when there is none.
  std::function<std::optional<game::SavedGame>(const std::string& gameId)> Local;
  // Opening a game this device plays (from the list of one's games): its
  // copy here and our side, shown where it stands and played on when the
  // broker cannot be reached, and checked against the stored game once it is
  // back. `Stored`: how much of it the broker held when it was last seen.
  struct Copy {
    game::SavedGame Game;
    uint8_t Side = 0;
    size_t Stored = 0;
  };
  std::optional<Copy> Kept;
};

struct BrokerAddress {
  bool Tls = false;
  std::string Host;
  int Port = 1883;
};
// "mqtt://host[:port]" or "mqtts://host[:port]"; nothing and `error` otherwise.
std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url, std::string& error);

// The names and keys of one game on the broker, all from its secret.
class BrokerKeys {
 public:
  explicit BrokerKeys(const Secret& secret);
  ~BrokerKeys();
  const std::string& Base() const { return base_; }  // "kessarine/<32 hex>"
  std::string Filter() const { return base_ + "/#"; }
  std::string GameTopic() const { return base_ + "/g"; }
  std::string ClaimTopic(int side) const;
  std::string TurnTopic(uint64_t from, std::string_view device) const;
  // A side saying it has seen the finished game's result.
  std::string EndTopic(int side) const;
  std::string SyncTopic(std::string_view token) const { return base_ + "/s/" + std::string(token); }
  // Encrypted and authenticated with the game's key, bound to its topic so a
  // message cannot be moved to another one.
  Bytes Seal(std::string_view topic, std::string_view plain) const;
  std::optional<std::string> Open(std::string_view topic, std::span<const uint8_t> sealed) const;

 private:
  std::string Hidden(std::string_view label, std::string_view data) const;
  std::string base_;
  uint8_t topicKey_[32];
  uint8_t sealKey_[32];
};

class BrokerLink {
 public:
  struct Event {
    enum class Kind { Up, Down, Subscribed, Message, Unreachable };
    Kind What;
    std::string Topic;
    Bytes Payload;
    std::string Text;
  };
  // Starts connecting at once (on its own thread) and subscribes to `filter`
  // every time the connection comes up.
  BrokerLink(const BrokerAddress& address, const BrokerConfig& config, std::string filter);
  ~BrokerLink();
  BrokerLink(const BrokerLink&) = delete;
  BrokerLink& operator=(const BrokerLink&) = delete;

  // What has happened since the last call, in order. Never waits.
  std::vector<Event> Take();
  // QoS 1; false when not connected (the caller sends again after the next Up).
  bool Publish(const std::string& topic, const Bytes& payload, bool retain);
  // Publishes not yet acknowledged by the broker.
  size_t Unacked() const;
  bool Connected() const { return up_; }

 private:
  void Run();
  void Push(Event e);
  static void OnConnect(mosquitto*, void* self, int rc);
  static void OnDisconnect(mosquitto*, void* self, int rc);
  static void OnSubscribe(mosquitto*, void* self, int mid, int count, const int* granted);
  static void OnMessage(mosquitto*, void* self, const mosquitto_message* message);
  static void OnPublish(mosquitto*, void* self, int mid);

  BrokerAddress address_;
  std::string filter_;
  mosquitto* mosq_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false}, up_{false};
  mutable std::mutex mutex_;
  std::deque<Event> events_;
  std::set<int> unacked_;
  std::string failure_;
};

}  // namespace net
