/*
 * Lets a waiting host be found on the local network through small JSON packets over UDP. A
 * searcher sends a query at intervals; a host that hears it replies to the sender, and the
 * searcher adds or refreshes that game in its list. Both sides do their work only when Poll is
 * called, on nonblocking sockets that each object owns until it is destroyed. What arrives must
 * first pass ReadObject, and what is sent must first pass MaySendTo.
 */
#include "net/lan.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>

#include "net/invite.h"
#include "net/reach.h"

namespace net {

namespace {

constexpr const char* kTag = "brovak-kessarine";
constexpr int kLanProtocol = 1;
constexpr size_t kMaxField = 40;  // a name, a level, a version

// What a stranger wrote, made safe to show: printable ASCII, cut short.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (out.size() == kMaxField) break;
    out += c >= 0x20 && c < 0x7f ? c : '?';
  }
  return out;
}

// A bindPort of 0 lets the system choose a free port. The caller owns the returned socket; -1
// means none was left open.
int OpenSocket(bool broadcast, uint16_t bindPort) {
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  const int one = 1;
  // Several hosts on one machine all hear a search.
  setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (broadcast) setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(bindPort);
  if (bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
    close(s);
    return -1;
  }
  return s;
}

bool SendTo(int s, uint32_t host, uint16_t port, const std::string& packet) {
  if (!MaySendTo(host)) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(host);
  a.sin_port = htons(port);
  return sendto(s, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
         ssize_t(packet.size());
}

// One waiting packet, its sender; nothing when none is there.
std::optional<std::string> Receive(int s, uint32_t& host, uint16_t& port) {
  // One byte above the limit: recvfrom silently cuts a longer packet to the buffer, so a count of
  // 513 gives it away.
  char buffer[kMaxLanPacket + 1];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  const ssize_t n = recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
  if (n < 0) return std::nullopt;
  host = ntohl(from.sin_addr.s_addr);
  port = ntohs(from.sin_port);
  // Empty differs from nothing: the Poll loops skip this packet and go on to the next, while
  // nothing ends them.
  if (size_t(n) > kMaxLanPacket) return std::string();  // too long: read as nothing
  return std::string(buffer, size_t(n));
}

std::optional<nlohmann::json> ReadObject(std::string_view packet) {
  if (packet.empty() || packet.size() > kMaxLanPacket) return std::nullopt;
  // With exceptions turned off, malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(packet, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  const auto tag = j.find(kTag);
  const auto protocol = j.find("protocol");
  if (tag == j.end() || !tag->is_string() || protocol == j.end() || !protocol->is_number_integer() ||
      protocol->get<int64_t>() != kLanProtocol)
    return std::nullopt;
  return j;
}

}  // namespace

std::optional<LanAddress> ParseDiscovery(std::string_view setting, bool* valid) {
  if (valid) *valid = true;
  if (setting == "off") return std::nullopt;
  LanAddress out;
  std::string_view address = setting;
  if (const size_t colon = setting.find(':'); colon != std::string_view::npos) {
    address = setting.substr(0, colon);
    const std::string port(setting.substr(colon + 1));
    char* end = nullptr;
    const long p = std::strtol(port.c_str(), &end, 10);
    // A leftover character after the digits, as in 5000x, is refused. The range test also catches
    // numbers too large for strtol, which it clamps.
    if (port.empty() || *end || p < 1 || p > 65535) {
      if (valid) *valid = false;
      return std::nullopt;
    }
    out.Port = uint16_t(p);
  }
  const std::optional<uint32_t> host = ParseAddress(address);
  if (!host) {
    if (valid) *valid = false;
    return std::nullopt;
  }
  out.Broadcast = *host;
  return out;
}

std::string LanQuery() {
  return nlohmann::json{{kTag, "find"}, {"protocol", kLanProtocol}}.dump();
}

bool IsLanQuery(std::string_view packet) {
  const auto j = ReadObject(packet);
  return j && (*j)[kTag] == "find";
}

std::string LanAnswer(const LanGame& game) {
  // Names may hold broken UTF-8, which would make a strict dump throw; here such bytes are
  // replaced and the rest is escaped to ASCII.
  return nlohmann::json{{kTag, "game"},        {"protocol", kLanProtocol}, {"host", game.Host},
                        {"level", game.Level}, {"version", game.Version},  {"port", game.Port}}
      .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::optional<LanGame> ReadLanAnswer(std::string_view packet) {
  const auto j = ReadObject(packet);
  if (!j || (*j)[kTag] != "game") return std::nullopt;
  LanGame game;
  // Each key is paired with the member it fills, so the three texts get the same type test and the
  // same cleaning.
  const std::pair<const char*, std::string*> fields[] = {
      {"host", &game.Host}, {"level", &game.Level}, {"version", &game.Version}};
  for (const auto& [key, field] : fields) {
    const auto v = j->find(key);
    if (v == j->end() || !v->is_string()) return std::nullopt;
    *field = Printable(v->get<std::string>());
  }
  const auto port = j->find("port");
  if (port == j->end() || !port->is_number_integer() || *port < 1 || *port > 65535) return std::nullopt;
  game.Port = uint16_t(port->get<int>());
  return game;
}

std::unique_ptr<LanAnswerer> LanAnswerer::Open(uint16_t port, LanGame self) {
  const int s = OpenSocket(false, port);
  if (s < 0) return nullptr;
  std::unique_ptr<LanAnswerer> a(new LanAnswerer());
  a->socket_ = s;
  a->self_ = std::move(self);
  return a;
}

LanAnswerer::~LanAnswerer() {
  if (socket_ >= 0) close(socket_);
}

void LanAnswerer::Poll() {
  // A bounded number a call: a flood cannot hold a frame.
  for (int i = 0; i < 32; ++i) {
    uint32_t host = 0;
    uint16_t port = 0;
    const std::optional<std::string> packet = Receive(socket_, host, port);
    if (!packet) return;
    // The answer goes to the port the query came from, which is the searcher's own free port and
    // not kLanPort.
    if (IsLanQuery(*packet) && SendTo(socket_, host, port, LanAnswer(self_))) ++answered_;
  }
}

std::unique_ptr<LanSearch> LanSearch::Open(LanAddress to) {
  if (!MaySendTo(to.Broadcast)) return nullptr;
  const int s = OpenSocket(true, 0);
  if (s < 0) return nullptr;
  std::unique_ptr<LanSearch> search(new LanSearch());
  search->socket_ = s;
  search->to_ = to;
  return search;
}

LanSearch::~LanSearch() {
  if (socket_ >= 0) close(socket_);
}

void LanSearch::Poll(uint64_t nowMs) {
  // nextAsk_ starts at 0, so the first call asks at once. It moves on even when sending fails, so
  // the next try comes two seconds later.
  if (nowMs >= nextAsk_) {
    SendTo(socket_, to_.Broadcast, to_.Port, LanQuery());
    nextAsk_ = nowMs + kAskEveryMs;
  }
  for (int i = 0; i < 32; ++i) {
    uint32_t host = 0;
    uint16_t port = 0;
    const std::optional<std::string> packet = Receive(socket_, host, port);
    if (!packet) break;
    std::optional<LanGame> game = ReadLanAnswer(*packet);
    if (!game) continue;
    // The address is taken from the packet's sender, never from its text; only the port is the
    // host's word.
    game->Address = host;
    game->SeenMs = nowMs;
    // Address and port together name a game, so two hosts on one machine keep separate entries.
    const auto same = std::find_if(games_.begin(), games_.end(), [&](const LanGame& g) {
      return g.Address == game->Address && g.Port == game->Port;
    });
    if (same != games_.end()) {
      *same = *game;
    } else if (games_.size() < kMaxGames) {
      // A full list drops newcomers, but games already in it are still refreshed.
      games_.push_back(*game);
    }
  }
  // An entry seen at 1000 stays until 8000, so two missed rounds are forgiven. nowMs must not run
  // backwards: the unsigned difference would wrap and drop the entry.
  std::erase_if(games_, [&](const LanGame& g) { return nowMs - g.SeenMs > kForgetAfterMs; });
}

}  // namespace net
