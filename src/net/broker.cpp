/*
 * Turns a broker address and a game's secret into a running MQTT link, with the keys that name and
 * seal its messages. ParseBrokerUrl yields the address for BrokerLink; BrokerKeys derives topic
 * names and seals or opens payloads, while the link itself carries bytes without looking inside
 * them. The link's thread runs the mosquitto loop, whose callbacks turn network news into events,
 * and the owner collects these with Take. Two things cross between threads: the atomics `up_` and
 * `stop_`, and the event queue and `unacked_` set, both under `mutex_`.
 */
#include "net/broker.h"

#include <mosquitto.h>
#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "i18n/tr.h"
#include "net/hex.h"

namespace net {

namespace {

// BLAKE2b keyed with `key` over a label and data (the label ends at its 0).
void Keyed(const uint8_t* key, size_t keyBytes, std::string_view label, std::string_view data, uint8_t* out,
           size_t outBytes) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, key, keyBytes, outBytes);
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(label.data()), label.size());
  // The zero byte keeps label and data apart: without it "end" + "1" and "en" + "d1" would hash
  // alike.
  const uint8_t zero = 0;
  crypto_generichash_update(&state, &zero, 1);
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  crypto_generichash_final(&state, out, outBytes);
}

// mosquitto_lib_init must run before any client is made and is not thread-safe; call_once lets
// several links be constructed in any order.
void StartMosquitto() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

constexpr int kKeepAliveSeconds = 20;
constexpr int kRetryMs = 1000;
// A sealed message is the nonce (24 bytes), the ciphertext, then the tag (16 bytes), so it is 40
// bytes longer than its plain text.
constexpr size_t kNonce = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTag = crypto_aead_xchacha20poly1305_ietf_ABYTES;

}  // namespace

std::optional<BrokerAddress> ParseBrokerUrl(std::string_view url, std::string& error) {
  BrokerAddress a;
  if (url.starts_with("mqtt://")) {
    url.remove_prefix(7);
  } else if (url.starts_with("mqtts://")) {
    url.remove_prefix(8);
    a.Tls = true;
    a.Port = 8883;
  } else {
    error = Tr("The broker in the settings must start with mqtt:// or mqtts://.");
    return std::nullopt;
  }
  if (!url.empty() && url.back() == '/') url.remove_suffix(1);
  // The address is shown and said in messages; a password in it would be too.
  if (url.find('@') != std::string_view::npos) {
    error = N_("The user and the password go in their own settings, not in the broker's address.");
    return std::nullopt;
  }
  const size_t colon = url.rfind(':');
  if (colon != std::string_view::npos && url.find(']') == std::string_view::npos) {
    int port = 0;
    const std::string_view digits = url.substr(colon + 1);
    for (char c : digits) {
      // Testing `port` before the next digit is added keeps it at 655359 or less, so a long row of
      // digits cannot overflow the int. "70000" passes through the loop whole and is caught by the
      // range test below.
      if (c < '0' || c > '9' || port > 65535) {
        port = -1;
        break;
      }
      port = port * 10 + (c - '0');
    }
    if (digits.empty() || port < 1 || port > 65535) {
      error = Tr("The broker's port in the settings is not a number from 1 to 65535.");
      return std::nullopt;
    }
    a.Port = port;
    url = url.substr(0, colon);
  }
  if (url.empty() || url.find_first_of("/ \t") != std::string_view::npos) {
    error = Tr("The broker in the settings names no host.");
    return std::nullopt;
  }
  a.Host = std::string(url);
  return a;
}

BrokerKeys::BrokerKeys(const Secret& secret) {
  // sodium_init returns 1 when it has already run, so only a negative result is a failure.
  if (sodium_init() < 0) std::abort();
  uint8_t master[32];
  // The secret makes a master key, and the master makes one key for topics and one for sealing, so
  // neither reveals the other. Both players derive the same names and keys from the same secret;
  // changing a label would cut them off from games already on the broker.
  Keyed(secret.data(), secret.size(), "broker game", "", master, sizeof master);
  Keyed(master, sizeof master, "topics", "", topicKey_, sizeof topicKey_);
  Keyed(master, sizeof master, "seal", "", sealKey_, sizeof sealKey_);
  sodium_memzero(master, sizeof master);
  uint8_t id[16];
  Keyed(topicKey_, sizeof topicKey_, "game", "", id, sizeof id);
  base_ = "kessarine/" + Hex(id, sizeof id);
}

BrokerKeys::~BrokerKeys() {
  sodium_memzero(topicKey_, sizeof topicKey_);
  sodium_memzero(sealKey_, sizeof sealKey_);
}

// The same label and data always give the same 24 hex digits, which is how the other player finds
// a topic without being told its name.
std::string BrokerKeys::Hidden(std::string_view label, std::string_view data) const {
  uint8_t out[12];
  Keyed(topicKey_, sizeof topicKey_, label, data, out, sizeof out);
  return Hex(out, sizeof out);
}

std::string BrokerKeys::ClaimTopic(int side) const {
  return base_ + "/c/" + Hidden("claim", std::to_string(side));
}

std::string BrokerKeys::EndTopic(int side) const {
  return base_ + "/e/" + Hidden("end", std::to_string(side));
}

// Hashes for example "7/abc". The device is part of the name so that turns from two devices at the
// same `from` do not land on one topic, where a retained message would replace the other.
std::string BrokerKeys::TurnTopic(uint64_t from, std::string_view device) const {
  return base_ + "/t/" + Hidden("turn", std::to_string(from) + "/" + std::string(device));
}

Bytes BrokerKeys::Seal(std::string_view topic, std::string_view plain) const {
  Bytes out(kNonce + plain.size() + kTag);
  // A new random nonce for each message: repeating one under the same key would break the
  // encryption, and 24 bytes are enough to draw it at random without a counter.
  randombytes_buf(out.data(), kNonce);
  unsigned long long length = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      out.data() + kNonce, &length, reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
      reinterpret_cast<const uint8_t*>(topic.data()), topic.size(), nullptr, out.data(), sealKey_);
  out.resize(kNonce + size_t(length));
  return out;
}

std::optional<std::string> BrokerKeys::Open(std::string_view topic, std::span<const uint8_t> sealed) const {
  // Must come before the subtraction below, which would wrap around for a shorter input. Exactly
  // 40 bytes is valid and opens to an empty string; an empty payload gives nothing.
  if (sealed.size() < kNonce + kTag) return std::nullopt;
  std::string plain(sealed.size() - kNonce - kTag, '\0');
  unsigned long long length = 0;
  // Fails alike for a wrong key, a changed byte or a `topic` other than the one given to Seal.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<uint8_t*>(plain.data()), &length, nullptr,
                                                 sealed.data() + kNonce, sealed.size() - kNonce,
                                                 reinterpret_cast<const uint8_t*>(topic.data()), topic.size(),
                                                 sealed.data(), sealKey_) != 0) {
    return std::nullopt;
  }
  plain.resize(size_t(length));
  return plain;
}

BrokerLink::BrokerLink(const BrokerAddress& address, const BrokerConfig& config, std::string filter)
    : address_(address), filter_(std::move(filter)) {
  StartMosquitto();
  // A fresh client id each time: the game's state lives in retained
  // messages, not in a session on the broker.
  uint8_t id[8];
  randombytes_buf(id, sizeof id);
  // `this` comes back as `self` in every callback, so the link must stay at its address while the
  // client lives.
  mosq_ = mosquitto_new(("kessarine-" + Hex(id, sizeof id)).c_str(), true, this);
  if (!mosq_) {
    failure_ = Tr("The broker's client could not be made.");
    Push({Event::Kind::Unreachable, {}, {}, failure_});
    return;
  }
  // Needed because Publish is called from other threads while Run drives the loop on a thread the
  // library did not start.
  mosquitto_threaded_set(mosq_, true);
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  // A turn is one small packet: sent at once, not held back to be joined with the next.
  mosquitto_int_option(mosq_, MOSQ_OPT_TCP_NODELAY, 1);
  if (!config.User.empty())
    mosquitto_username_pw_set(mosq_, config.User.c_str(),
                              config.Password.empty() ? nullptr : config.Password.c_str());
  if (address_.Tls) {
    const int rc = config.Ca.empty()
                       ? mosquitto_tls_set(mosq_, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr)
                       : mosquitto_tls_set(mosq_, config.Ca.c_str(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS) {
      failure_ = Tr("The broker's TLS could not be set up (is the ca file there?).");
      Push({Event::Kind::Unreachable, {}, {}, failure_});
      // Leaves without a thread: the owner learns of it from the event, `up_` stays false and
      // Publish keeps refusing.
      return;
    }
  }
  mosquitto_connect_callback_set(mosq_, &BrokerLink::OnConnect);
  mosquitto_disconnect_callback_set(mosq_, &BrokerLink::OnDisconnect);
  mosquitto_subscribe_callback_set(mosq_, &BrokerLink::OnSubscribe);
  mosquitto_message_callback_set(mosq_, &BrokerLink::OnMessage);
  mosquitto_publish_callback_set(mosq_, &BrokerLink::OnPublish);
  // Started last, since Run uses the client at once and the options and callbacks must be in place
  // before it connects.
  thread_ = std::thread([this] { Run(); });
}

// The order matters: the thread must have ended before the client it uses is destroyed. After a
// failed construction there is no thread to join, and perhaps no client.
BrokerLink::~BrokerLink() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (mosq_) mosquitto_destroy(mosq_);
}

void BrokerLink::Push(Event e) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(std::move(e));
}

std::vector<BrokerLink::Event> BrokerLink::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Event> out(std::make_move_iterator(events_.begin()), std::make_move_iterator(events_.end()));
  events_.clear();
  return out;
}

// True means the library has taken the message, not that the broker has it; Unacked tells when
// that is settled.
bool BrokerLink::Publish(const std::string& topic, const Bytes& payload, bool retain) {
  if (!mosq_ || !up_) return false;
  int mid = 0;
  if (mosquitto_publish(mosq_, &mid, topic.c_str(), int(payload.size()), payload.data(), 1, retain) !=
      MOSQ_ERR_SUCCESS)
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // The acknowledgement may have come already: it is then marked negative.
  if (!unacked_.erase(-mid)) unacked_.insert(mid);
  return true;
}

// Negative entries are acknowledgements that overtook Publish's own bookkeeping, so they are not
// counted as waiting.
size_t BrokerLink::Unacked() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (int mid : unacked_) n += mid > 0;
  return n;
}

void BrokerLink::Run() {
  auto pause = [this](int ms) {
    // Sleeps in slices of 50 ms so that the destructor need not sit out the whole retry pause.
    for (int waited = 0; waited < ms && !stop_; waited += 50)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  // Connecting does not block (only a name lookup may take a moment), so
  // the thread sees `stop_` within a loop's 50 ms and leaving never waits
  // on a broker that does not answer.
  bool first = true;
  while (!stop_) {
    int rc = first ? mosquitto_connect_async(mosq_, address_.Host.c_str(), address_.Port, kKeepAliveSeconds)
                   : mosquitto_reconnect_async(mosq_);
    first = false;
    while (rc == MOSQ_ERR_SUCCESS && !stop_) rc = mosquitto_loop(mosq_, 50, 1);
    if (stop_) break;
    // The exchange lets either this or OnDisconnect report a lost connection as Down, whichever
    // comes first, but not both.
    if (up_.exchange(false)) {
      Push({Event::Kind::Down, {}, {}, Tr("The connection to the broker was lost.")});
    } else {
      Push({Event::Kind::Unreachable,
            {},
            {},
            i18n::Format(Tr("The broker %s:%d cannot be reached: %s"), address_.Host.c_str(),
                         int(address_.Port), mosquitto_strerror(rc))});
    }
    pause(kRetryMs);
  }
  if (up_) {
    mosquitto_disconnect(mosq_);
    // Gives the goodbye, and packets still queued, up to ten rounds of 20 ms to go out, about 200
    // ms at most; the loop ends sooner once the connection is closed.
    for (int i = 0; i < 10 && mosquitto_loop(mosq_, 20, 1) == MOSQ_ERR_SUCCESS; ++i) {
    }
  }
  up_ = false;
}

void BrokerLink::OnConnect(mosquitto* m, void* self, int rc) {
  auto* link = static_cast<BrokerLink*>(self);
  if (rc != 0) {
    link->Push({Event::Kind::Unreachable,
                {},
                {},
                i18n::Format(Tr("The broker refused the connection: %s"), mosquitto_connack_string(rc))});
    return;
  }
  // Set before the event is pushed, so that whoever takes Up can publish straight away.
  link->up_ = true;
  link->Push({Event::Kind::Up, {}, {}, {}});
  // Repeated on each connection because a clean session makes the broker forget the subscription
  // when the link drops.
  mosquitto_subscribe(m, nullptr, link->filter_.c_str(), 1);
}

void BrokerLink::OnDisconnect(mosquitto*, void* self, int) {
  auto* link = static_cast<BrokerLink*>(self);
  if (link->up_.exchange(false))
    link->Push({Event::Kind::Down, {}, {}, Tr("The connection to the broker was lost.")});
}

void BrokerLink::OnSubscribe(mosquitto*, void* self, int, int, const int*) {
  static_cast<BrokerLink*>(self)->Push({Event::Kind::Subscribed, {}, {}, {}});
}

// The library frees the message after this returns, so topic and payload are copied. The payload
// is still sealed, and stays empty for a message without one.
void BrokerLink::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  Event e{Event::Kind::Message, message->topic ? message->topic : "", {}, {}};
  const auto* bytes = static_cast<const uint8_t*>(message->payload);
  if (bytes && message->payloadlen > 0) e.Payload.assign(bytes, bytes + message->payloadlen);
  static_cast<BrokerLink*>(self)->Push(std::move(e));
}

void BrokerLink::OnPublish(mosquitto*, void* self, int mid) {
  auto* link = static_cast<BrokerLink*>(self);
  std::lock_guard<std::mutex> lock(link->mutex_);
  // With id 5, normally Publish inserts 5 and this erases it. If the acknowledgement comes first,
  // 5 is not found and -5 is left, which Publish then erases instead of inserting 5; either way
  // nothing remains.
  if (!link->unacked_.erase(mid)) link->unacked_.insert(-mid);
}

}  // namespace net
