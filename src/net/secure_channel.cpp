/*
 * Packets move a connection through stages held in flags: no peer key yet, keys derived,
 * established. Start gives out this side's key; Receive takes the peer's, derives one key per
 * direction and answers with a proof, then checks the peer's proof and from there on opens what
 * the peer's Seal made. A failed handshake sets failed_, after which Receive turns every packet
 * down, while a refused packet leaves the state as it was. Seal and Receive keep separate counters
 * that must advance in step with the peer's, so sealed packets have to arrive complete and in
 * order.
 */
#include "net/secure_channel.h"

#include <cstdlib>
#include <cstring>

namespace net {

namespace {

// Packet kinds, the first byte of every packet.
constexpr uint8_t kKey = 0x4b;     // 'K': magic, version, public key
constexpr uint8_t kProof = 0x50;   // 'P': the code that proves the secret
constexpr uint8_t kSealed = 0x53;  // 'S': counter, then the sealed message
constexpr uint8_t kVersion = 1;
constexpr uint8_t kMagic[4] = {'B', 'K', 'G', kVersion};

// With 32-byte public keys this is 1 + 4 + 32 = 37 bytes; Receive accepts no other length for a
// key packet.
constexpr size_t kKeyPacket = 1 + sizeof kMagic + crypto_kx_PUBLICKEYBYTES;
constexpr size_t kProofPacket = 1 + 32;
constexpr size_t kCounter = 8;
constexpr size_t kTag = crypto_aead_chacha20poly1305_ietf_ABYTES;

// Writes the counter into the first eight bytes, lowest byte first, and leaves the last four zero:
// 258 gives 2, 1, 0 and so on. A nonce must not repeat under one key; both directions count from
// 0, which works because each has its own key.
void Nonce(uint64_t counter, uint8_t out[crypto_aead_chacha20poly1305_ietf_NPUBBYTES]) {
  std::memset(out, 0, crypto_aead_chacha20poly1305_ietf_NPUBBYTES);
  for (int i = 0; i < 8; ++i) out[i] = uint8_t(counter >> (8 * i));
}

// BLAKE2b keyed with the secret over a label and the given parts.
void Derive(const Secret& secret, const char* label, std::initializer_list<std::span<const uint8_t>> parts,
            uint8_t* out, size_t outBytes) {
  crypto_generichash_state state;
  crypto_generichash_init(&state, secret.data(), secret.size(), outBytes);
  // The label's closing zero is hashed too, so the label ends at a definite place before the parts
  // begin.
  crypto_generichash_update(&state, reinterpret_cast<const uint8_t*>(label), std::strlen(label) + 1);
  for (const auto& p : parts) crypto_generichash_update(&state, p.data(), p.size());
  crypto_generichash_final(&state, out, outBytes);
}

}  // namespace

SecureChannel::SecureChannel(Role role, const Secret& secret) : role_(role), secret_(secret) {
  if (sodium_init() < 0) std::abort();  // no source of randomness: nothing can be kept safe
  crypto_kx_keypair(public_, private_);
}

SecureChannel::~SecureChannel() {
  sodium_memzero(private_, sizeof private_);
  sodium_memzero(send_, sizeof send_);
  sodium_memzero(receive_, sizeof receive_);
  sodium_memzero(secret_.data(), secret_.size());
}

Bytes SecureChannel::Start() {
  started_ = true;
  Bytes p(kKeyPacket);
  p[0] = kKey;
  std::memcpy(p.data() + 1, kMagic, sizeof kMagic);
  std::memcpy(p.data() + 1 + sizeof kMagic, public_, sizeof public_);
  return p;
}

// The proof of `of`: the secret's code over both public keys in a fixed
// order and the role, so a proof can neither be replayed nor reflected.
void SecureChannel::Proof(Role of, uint8_t out[32]) const {
  // Both sides must hash the same bytes, so the host's key goes first whichever side computes the
  // proof. peer_ has to be filled before this runs.
  const uint8_t* host = role_ == Role::Host ? public_ : peer_;
  const uint8_t* guest = role_ == Role::Host ? peer_ : public_;
  Derive(secret_, of == Role::Host ? "proof host" : "proof guest",
         {{host, crypto_kx_PUBLICKEYBYTES}, {guest, crypto_kx_PUBLICKEYBYTES}}, out, 32);
}

SecureChannel::Result SecureChannel::Receive(std::span<const uint8_t> p) {
  Result r;
  if (failed_) {
    r.State = Status::Failed;
    r.Error = "the handshake failed";
    return r;
  }
  if (p.empty()) {
    r.State = Status::Refused;
    r.Error = "an empty packet";
    return r;
  }
  if (p[0] == kKey) {
    // Only the three letters are compared here, so that a packet with another version byte reaches
    // the next check and gets its own error. A second key packet is refused, since it would
    // replace keys already in use.
    if (havePeer_ || p.size() != kKeyPacket || std::memcmp(p.data() + 1, kMagic, 3) != 0) {
      r.State = Status::Refused;
      r.Error = "an unexpected key packet";
      return r;
    }
    if (p[4] != kVersion) {
      failed_ = true;
      r.State = Status::Failed;
      r.Error = "the other side speaks another protocol version";
      return r;
    }
    std::memcpy(peer_, p.data() + 1 + sizeof kMagic, sizeof peer_);
    uint8_t rx[crypto_kx_SESSIONKEYBYTES], tx[crypto_kx_SESSIONKEYBYTES];
    // The two roles need opposite calls: the server's tx equals the client's rx, so what one side
    // derives into send_ the other derives into receive_.
    const int rc = role_ == Role::Host ? crypto_kx_server_session_keys(rx, tx, public_, private_, peer_)
                                       : crypto_kx_client_session_keys(rx, tx, public_, private_, peer_);
    if (rc != 0) {
      failed_ = true;
      r.State = Status::Failed;
      r.Error = "a bad public key";
      return r;
    }
    havePeer_ = true;
    // The secret goes into the keys too: without it no packet can be read or made.
    Derive(secret_, "keys", {{tx, sizeof tx}}, send_, sizeof send_);
    Derive(secret_, "keys", {{rx, sizeof rx}}, receive_, sizeof receive_);
    sodium_memzero(rx, sizeof rx);
    sodium_memzero(tx, sizeof tx);
    // A side that has not called Start yet sends its key now, ahead of the proof: the peer refuses
    // a proof that comes before the key.
    if (!started_) r.Replies.push_back(Start());
    uint8_t proof[32];
    Proof(role_, proof);
    Bytes packet(kProofPacket);
    packet[0] = kProof;
    std::memcpy(packet.data() + 1, proof, sizeof proof);
    r.Replies.push_back(std::move(packet));
    return r;
  }
  if (p[0] == kProof) {
    if (!havePeer_ || established_ || p.size() != kProofPacket) {
      r.State = Status::Refused;
      r.Error = "a proof out of turn";
      return r;
    }
    uint8_t expected[32];
    // The label of the other role is used, so this side's own proof sent back to it does not
    // match.
    Proof(role_ == Role::Host ? Role::Guest : Role::Host, expected);
    if (crypto_verify_32(expected, p.data() + 1) != 0) {
      failed_ = true;
      r.State = Status::Failed;
      r.Error = "Wrong code";
      return r;
    }
    established_ = true;
    r.State = Status::Established;
    return r;
  }
  if (p[0] == kSealed) {
    if (!established_) {
      r.State = Status::Refused;
      r.Error = "a message before the handshake";
      return r;
    }
    if (p.size() < 1 + kCounter + kTag) {
      r.State = Status::Refused;
      r.Error = "a message too short";
      return r;
    }
    uint64_t counter = 0;
    for (size_t i = 0; i < kCounter; ++i) counter |= uint64_t(p[1 + i]) << (8 * i);
    uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
    Nonce(counter, nonce);
    Bytes plain(p.size() - 1 - kCounter - kTag);
    unsigned long long length = 0;
    // The kind byte and the counter are passed as additional data: they travel in the clear, but
    // changing either makes decryption fail.
    if (crypto_aead_chacha20poly1305_ietf_decrypt(plain.data(), &length, nullptr, p.data() + 1 + kCounter,
                                                  p.size() - 1 - kCounter, p.data(), 1 + kCounter, nonce,
                                                  receive_) != 0) {
      r.State = Status::Refused;
      r.Error = "a message that was changed or not sealed with the game's keys";
      return r;
    }
    // Checked only after decryption, when the counter is known to come from the peer. Just the
    // next number is accepted: with received_ at 5, packet 4 is a replay and packet 6 is out of
    // order, and neither moves the count.
    if (counter != received_) {
      r.State = Status::Refused;
      r.Error = counter < received_ ? "a replayed message" : "a message out of order";
      return r;
    }
    ++received_;
    plain.resize(size_t(length));
    r.State = Status::Message;
    r.Plain = std::move(plain);
    return r;
  }
  r.State = Status::Refused;
  r.Error = "an unknown packet";
  return r;
}

// Adds 1 + 8 + 16 = 25 bytes to the message. Each call uses up one counter value, so packets must
// be sent in the order they were sealed.
Bytes SecureChannel::Seal(std::span<const uint8_t> plain) {
  Bytes p(1 + kCounter + plain.size() + kTag);
  p[0] = kSealed;
  for (size_t i = 0; i < kCounter; ++i) p[1 + i] = uint8_t(sent_ >> (8 * i));
  uint8_t nonce[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];
  Nonce(sent_, nonce);
  unsigned long long length = 0;
  crypto_aead_chacha20poly1305_ietf_encrypt(p.data() + 1 + kCounter, &length, plain.data(), plain.size(),
                                            p.data(), 1 + kCounter, nullptr, nonce, send_);
  ++sent_;
  return p;
}

}  // namespace net
