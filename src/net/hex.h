// Bytes written as lowercase hexadecimal, and read back: the ids, hashes,
// topics and keys that online play keeps as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace net {

std::string Hex(const uint8_t* bytes, size_t n);
// `n` bytes from the system's random source, as hex (device ids, tokens).
std::string RandomHex(size_t n);
// Exactly `out.size()` bytes from `text`, two hex digits each and nothing
// else; false (and `out` unspecified) otherwise.
bool FromHex(std::string_view text, std::span<uint8_t> out);

}  // namespace net
