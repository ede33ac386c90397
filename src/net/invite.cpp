/*
 * Packs an invite into bytes: its kind, for a direct game four address bytes and two port bytes,
 * then the secret. A two-byte hash is added and the whole is written five bits to a character.
 * Decoding runs the same steps backwards and fills the caller's invite only once the tests have
 * passed. Both directions rely on the same alphabet, layout and check, so changing one of them
 * makes codes already handed out unreadable.
 */
#include "net/invite.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

#include "i18n/tr.h"

namespace net {

namespace {

// 32 characters: the letters without I and O, the digits without 0 and 1.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// The place in the alphabet is the five-bit value: A gives 0, Z gives 23, 2 gives 24 and 9 gives
// 31.
int ValueOf(char c) {
  if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  for (int i = 0; i < 32; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

// Two bytes of check: a mistyped character goes unnoticed once in 65536 codes.
constexpr size_t kCheckBytes = 2;

std::array<uint8_t, kCheckBytes> Check(const std::vector<uint8_t>& bytes) {
  if (sodium_init() < 0) std::abort();
  uint8_t hash[16];
  crypto_generichash(hash, sizeof hash, bytes.data(), bytes.size(), nullptr, 0);
  return {hash[0], hash[1]};
}

// Size without the check: 17 bytes for a direct code, 11 for a broker code.
size_t BodyBytes(InviteKind kind) {
  return kind == InviteKind::Direct ? 1 + 4 + 2 + kSecretBytes : 1 + kSecretBytes;
}

}  // namespace

Secret NewSecret() {
  if (sodium_init() < 0) std::abort();  // no source of randomness: no secret can be made
  Secret s;
  randombytes_buf(s.data(), s.size());
  return s;
}

std::string EncodeInvite(const Invite& invite) {
  std::vector<uint8_t> bytes{uint8_t(invite.Kind)};
  if (invite.Kind == InviteKind::Direct) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(invite.Host >> shift));
    bytes.push_back(uint8_t(invite.Port >> 8));
    bytes.push_back(uint8_t(invite.Port));
  }
  bytes.insert(bytes.end(), invite.Key.begin(), invite.Key.end());
  const auto check = Check(bytes);
  bytes.insert(bytes.end(), check.begin(), check.end());
  // Five bits a character, most significant first; the last one padded.
  std::string code;
  // At most 4 bits wait between bytes, so no more than 12 are needed at once; older bits may fall
  // off the top.
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = buffer << 8 | b;
    bits += 8;
    while (bits >= 5) {
      code += kAlphabet[(buffer >> (bits - 5)) & 31];
      bits -= 5;
    }
  }
  // A direct code is 19 bytes, 152 bits: 30 full characters and 2 bits left. These are shifted up
  // by 3, and DecodeInvite insists that the padding is zero.
  if (bits > 0) code += kAlphabet[(buffer << (5 - bits)) & 31];
  std::string grouped;
  for (size_t i = 0; i < code.size(); ++i) {
    if (i && i % 4 == 0) grouped += '-';
    grouped += code[i];
  }
  return grouped;
}

const char* Describe(InviteError e) {
  switch (e) {
    case InviteError::None:
      return "a sound code";
    case InviteError::Empty:
      return N_("No code was given.");
    case InviteError::BadCharacter:
      return N_("Wrong code: it holds a character that is never in a code.");
    case InviteError::WrongLength:
      return N_("Wrong code: it is too short or too long.");
    case InviteError::BadCheck:
      return N_("Wrong code: a character is mistyped.");
    case InviteError::UnknownKind:
      return N_("Wrong code: it is not a game's code, or from a newer version.");
  }
  return N_("Wrong code.");
}

InviteError DecodeInvite(std::string_view text, Invite& out) {
  std::vector<int> values;
  for (char c : text) {
    if (c == '-' || c == ' ' || c == '\t') continue;
    const int v = ValueOf(c);
    if (v < 0) return InviteError::BadCharacter;
    values.push_back(v);
    // The longest real code has 31 characters, so this bounds the work on pasted text without
    // refusing a good code.
    if (values.size() > 64) return InviteError::WrongLength;
  }
  if (values.empty()) return InviteError::Empty;
  std::vector<uint8_t> bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (int v : values) {
    buffer = (buffer << 5 | uint32_t(v)) & 0xffff;
    bits += 5;
    if (bits >= 8) {
      bytes.push_back(uint8_t(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  // What is left must be fewer than five bits, all zero. A lone character fails here too, so
  // bytes[0] exists below.
  if (bits >= 5 || (buffer & ((1u << bits) - 1)) != 0) return InviteError::WrongLength;
  const InviteKind kind = InviteKind(bytes[0]);
  if (kind != InviteKind::Direct && kind != InviteKind::Broker) {
    // A typo in the first characters looks like an unknown kind: tell a
    // mistyped code by its check first.
    return InviteError::BadCheck;
  }
  // From here the fixed offsets are in range: 19 bytes for a direct code, 13 for a broker code.
  if (bytes.size() != BodyBytes(kind) + kCheckBytes) return InviteError::WrongLength;
  const std::array<uint8_t, kCheckBytes> check{bytes[bytes.size() - 2], bytes[bytes.size() - 1]};
  bytes.resize(bytes.size() - kCheckBytes);
  if (Check(bytes) != check) return InviteError::BadCheck;
  Invite invite;
  invite.Kind = kind;
  size_t i = 1;
  if (kind == InviteKind::Direct) {
    invite.Host = uint32_t(bytes[1]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 8 | bytes[4];
    invite.Port = uint16_t(bytes[5] << 8 | bytes[6]);
    i = 7;
  }
  std::copy(bytes.begin() + long(i), bytes.begin() + long(i + kSecretBytes), invite.Key.begin());
  out = invite;
  return InviteError::None;
}

std::string FormatAddress(uint32_t host) {
  return std::to_string(host >> 24) + '.' + std::to_string((host >> 16) & 255) + '.' +
         std::to_string((host >> 8) & 255) + '.' + std::to_string(host & 255);
}

std::optional<uint32_t> ParseAddress(std::string_view text) {
  uint32_t host = 0;
  int parts = 0;
  size_t i = 0;
  while (parts < 4) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    uint32_t part = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      part = part * 10 + uint32_t(text[i++] - '0');
      // Tested after each digit, so a long run of digits is refused before the sum can overflow.
      if (++digits > 3 || part > 255) return std::nullopt;
    }
    host = host << 8 | part;
    if (++parts < 4) {
      if (i >= text.size() || text[i] != '.') return std::nullopt;
      ++i;
    }
  }
  if (i != text.size()) return std::nullopt;
  return host;
}

}  // namespace net
