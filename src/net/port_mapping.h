// Asking the router to forward the host's port, so that a friend on the
// internet reaches a game hosted behind it: UPnP (an Internet Gateway Device)
// first, then NAT-PMP. `[online] port_mapping` says how:
//   on            find the router (UPnP discovery, NAT-PMP at the gateway)
//   off           ask nobody
//   http://...    UPnP at this device description (no discovery)
//   natpmp:IPv4   NAT-PMP at this gateway
// Asking takes up to a few seconds: the window runs it on a thread.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct PortMappingSetting {
  enum class Kind : uint8_t { Off, Discover, UpnpUrl, NatPmp };
  Kind How = Kind::Discover;
  std::string Url;       // UpnpUrl
  uint32_t Gateway = 0;  // NatPmp, host byte order
};
inline constexpr const char* kDefaultPortMapping = "on";
std::optional<PortMappingSetting> ParsePortMapping(std::string_view setting);

struct PortMapped {
  bool Ok = false;
  std::string Method;                   // "UPnP" or "NAT-PMP"
  uint32_t External = 0;                // the router's public address, host byte order
  uint16_t ExternalPort = 0;            // the port it forwards
  std::string Error;                    // when not Ok: what was tried, in plain words
  std::string ControlUrl, ServiceType;  // UPnP: where to take it back
};

// Forwards UDP `port` of this machine (`local`, host byte order) on the
// router; bounded by `timeoutMs` for each way tried.
PortMapped MapPort(const PortMappingSetting& setting, uint32_t local, uint16_t port, int timeoutMs = 2500);
// Takes a mapping back (leaving the game); best effort, bounded alike.
void UnmapPort(const PortMappingSetting& setting, const PortMapped& mapped, int timeoutMs = 1000);

}  // namespace net
