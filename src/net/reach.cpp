/*
 * Reads the loopback rule from the environment at each call; unset, empty or "0" lifts it.
 */
#include "net/reach.h"

#include <cstdlib>
#include <cstring>

namespace net {

bool LoopbackOnly() {
  const char* v = std::getenv("KESSARINE_LOOPBACK_ONLY");
  return v && *v && std::strcmp(v, "0") != 0;
}

bool MaySendTo(uint32_t host) {
  return IsLoopback(host) || !LoopbackOnly();
}

}  // namespace net
