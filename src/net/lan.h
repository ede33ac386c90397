// Finding games on the local network: a player on the Join screen asks by UDP
// broadcast, every host that waits answers who it is (its machine's name, the
// level, its version and port). An answer carries no secret: joining still
// needs the code. Plain sockets, never blocking; every packet small and read
// strictly, so a stranger's bytes change nothing but the list.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

inline constexpr uint16_t kLanPort = 47601;
inline constexpr size_t kMaxLanPacket = 512;

// Where searches go: `[online] discovery` = BROADCAST-ADDRESS[:PORT] | off.
struct LanAddress {
  uint32_t Broadcast = 0xffffffffu;  // host byte order
  uint16_t Port = kLanPort;
};
inline constexpr const char* kDefaultDiscovery = "255.255.255.255";
// Nothing for "off"; nothing and `valid` false for what is not an address.
std::optional<LanAddress> ParseDiscovery(std::string_view setting, bool* valid = nullptr);

struct LanGame {
  std::string Host, Level, Version;  // as the host says (printable, cut short)
  uint32_t Address = 0;              // where the answer came from
  uint16_t Port = 0;                 // where the host's game listens
  uint64_t SeenMs = 0;               // steady clock
  bool operator==(const LanGame&) const = default;
};

// The two packets, and their strict readers.
std::string LanQuery();
bool IsLanQuery(std::string_view packet);
std::string LanAnswer(const LanGame& game);
std::optional<LanGame> ReadLanAnswer(std::string_view packet);

// A waiting host's side: answers every search that reaches `port`.
class LanAnswerer {
 public:
  // Nothing when the port cannot be opened (the game is hosted anyway).
  static std::unique_ptr<LanAnswerer> Open(uint16_t port, LanGame self);
  ~LanAnswerer();
  void Poll();  // answers what is waiting; never blocks
  size_t Answered() const { return answered_; }

 private:
  LanAnswerer() = default;
  int socket_ = -1;
  LanGame self_;
  size_t answered_ = 0;
};

// The Join screen's side: asks now and every few seconds, keeps what answers.
class LanSearch {
 public:
  static constexpr uint64_t kAskEveryMs = 2000;
  static constexpr uint64_t kForgetAfterMs = 7000;  // a host that stopped answering
  static constexpr size_t kMaxGames = 16;

  // Nothing when no socket can be opened or `to` may not be reached.
  static std::unique_ptr<LanSearch> Open(LanAddress to);
  ~LanSearch();
  void Poll(uint64_t nowMs);  // asks when due, reads the answers; never blocks
  const std::vector<LanGame>& Games() const { return games_; }

 private:
  LanSearch() = default;
  int socket_ = -1;
  LanAddress to_;
  uint64_t nextAsk_ = 0;
  std::vector<LanGame> games_;
};

}  // namespace net
