// Where this program may send packets. Players reach any address; machines
// that must keep their traffic on loopback (the build and test machines) set
// KESSARINE_LOOPBACK_ONLY=1, and then nothing of the online code sends a
// packet outside 127.0.0.0/8: no broadcast, no router, no stranger's address.
#pragma once
#include <cstdint>

namespace net {

constexpr bool IsLoopback(uint32_t host) {
  return (host >> 24) == 127;
}  // host byte order

// False for an address outside 127.0.0.0/8 when KESSARINE_LOOPBACK_ONLY is set.
bool MaySendTo(uint32_t host);
bool LoopbackOnly();

}  // namespace net
