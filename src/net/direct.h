// A direct connection over UDP with ENet: reliable and ordered, with its own
// liveness checks. The host listens; any number of strangers may knock, but
// only one who proves the secret becomes the other player. Every message is
// sealed by the secure channel.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "net/invite.h"
#include "net/secure_channel.h"
#include "net/transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

inline constexpr uint16_t kDefaultPort = 47600;

class DirectTransport : public Transport {
 public:
  // Listens on `bind` (an IPv4 address; 0 for every interface) and `port`
  // (0: any free port, see Port()). Failed() tells whether that worked.
  static std::unique_ptr<DirectTransport> Host(uint32_t bind, uint16_t port, const Secret& secret);
  // Connects to a host; the outcome comes from Poll.
  static std::unique_ptr<DirectTransport> Join(uint32_t host, uint16_t port, const Secret& secret,
                                               int timeoutMs = 5000);
  ~DirectTransport() override;

  Event Poll(int waitMs) override;
  bool Send(const std::string& message) override;

  bool Failed() const { return enet_ == nullptr; }
  uint16_t Port() const { return port_; }
  // Joins again after Lost (a new handshake, new keys).
  void Reconnect();

 private:
  DirectTransport(Role role, const Secret& secret) : role_(role), secret_(secret) {}
  Event Handle(_ENetPeer* peer, const uint8_t* data, size_t size);
  void SendPacket(_ENetPeer* peer, const Bytes& packet);
  void Drop(_ENetPeer* peer);

  Role role_;
  Secret secret_;
  std::string failure_;  // why there is no connection at all
  _ENetHost* enet_ = nullptr;
  uint16_t port_ = 0;
  uint32_t target_ = 0;
  int timeoutMs_ = 5000;
  std::map<_ENetPeer*, std::unique_ptr<SecureChannel>> knocking_;  // handshakes in progress
  _ENetPeer* partner_ = nullptr;
  std::unique_ptr<SecureChannel> channel_;
};

}  // namespace net
