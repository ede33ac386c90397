// Invite codes: what a host passes on to the friend who joins. A code holds
// the game's secret (which both sides must prove they know before anything
// else is read) and, for a direct game, where the host can be reached. It is
// written in an alphabet with no look-alike characters (no 0/O, no 1/I), in
// groups of four, and carries a check so a mistyped code is told apart from
// a host that does not answer.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

inline constexpr size_t kSecretBytes = 10;  // 80 bits
using Secret = std::array<uint8_t, kSecretBytes>;

enum class InviteKind : uint8_t {
  Direct = 1,  // connect to Host:Port
  Broker = 2,  // meet on a message broker; the game is named by the secret
};

struct Invite {
  InviteKind Kind = InviteKind::Direct;
  uint32_t Host = 0;  // IPv4 address, host byte order (Direct only)
  uint16_t Port = 0;  // (Direct only)
  Secret Key{};
  bool operator==(const Invite&) const = default;
};

// A fresh secret from the system's random source.
Secret NewSecret();

std::string EncodeInvite(const Invite& invite);

enum class InviteError { None, Empty, BadCharacter, WrongLength, BadCheck, UnknownKind };
const char* Describe(InviteError error);

// Reads a code as a person types it: any case, with or without the dashes
// and blanks. 0, O, 1 and I are never written, so they are refused.
InviteError DecodeInvite(std::string_view text, Invite& out);

// "127.0.0.1" for 0x7f000001.
std::string FormatAddress(uint32_t host);
std::optional<uint32_t> ParseAddress(std::string_view text);

}  // namespace net
