// The handshake and the encryption of one connection. Both sides know the
// game's secret from the invite code; each sends a fresh public key, proves
// it knows the secret with a code over both keys, and from then on every
// packet is encrypted and authenticated with keys that come from the key
// exchange and the secret together, numbered so that none can be replayed,
// dropped or reordered unnoticed. A stranger without the secret can neither
// finish the handshake nor read, change or inject a packet. No packet is read
// as a message before the handshake is done. Transport-free: packets in,
// packets out.
#pragma once
#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/invite.h"

namespace net {

using Bytes = std::vector<uint8_t>;

enum class Role : uint8_t { Host, Guest };

class SecureChannel {
 public:
  SecureChannel(Role role, const Secret& secret);
  ~SecureChannel();
  SecureChannel(const SecureChannel&) = delete;
  SecureChannel& operator=(const SecureChannel&) = delete;

  // The first packet to send: our public key.
  Bytes Start();

  enum class Status {
    Waiting,      // the handshake goes on (send the Replies)
    Established,  // the handshake has just finished
    Message,      // Plain holds a message from the peer
    Refused,      // the packet was dropped: Error says why; nothing changed
    Failed,       // the handshake failed for good (wrong secret): close
  };
  struct Result {
    Status State = Status::Waiting;
    std::vector<Bytes> Replies;  // packets to send, in order
    Bytes Plain;
    std::string Error;
  };
  Result Receive(std::span<const uint8_t> packet);

  bool Established() const { return established_; }
  // Seals a message for the peer (only once established).
  Bytes Seal(std::span<const uint8_t> plain);

 private:
  Role role_;
  Secret secret_;
  uint8_t public_[crypto_kx_PUBLICKEYBYTES];
  uint8_t private_[crypto_kx_SECRETKEYBYTES];
  uint8_t peer_[crypto_kx_PUBLICKEYBYTES];
  uint8_t send_[crypto_aead_chacha20poly1305_ietf_KEYBYTES];
  uint8_t receive_[crypto_aead_chacha20poly1305_ietf_KEYBYTES];
  bool started_ = false, havePeer_ = false, established_ = false, failed_ = false;
  uint64_t sent_ = 0, received_ = 0;

  void Proof(Role of, uint8_t out[32]) const;
};

}  // namespace net
