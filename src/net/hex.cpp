/*
 * Turns bytes into hex text and back with libsodium, and draws the random bytes behind new ids.
 */
#include "net/hex.h"

#include <sodium.h>

#include <cstdlib>
#include <vector>

namespace net {

std::string Hex(const uint8_t* bytes, size_t n) {
  std::string out(2 * n + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();  // its terminating zero
  return out;
}

std::string RandomHex(size_t n) {
  if (sodium_init() < 0) std::abort();
  std::vector<uint8_t> bytes(n);
  randombytes_buf(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

bool FromHex(std::string_view text, std::span<uint8_t> out) {
  if (text.size() != 2 * out.size()) return false;
  size_t read = 0;
  const char* end = nullptr;
  // No ignore list is given, so a blank or colon stops the parse; the end pointer shows whether
  // the whole text was used.
  return sodium_hex2bin(out.data(), out.size(), text.data(), text.size(), nullptr, &read, &end) == 0 &&
         read == out.size() && end == text.data() + text.size();
}

}  // namespace net
