// Stepping through UTF-8 text by whole characters, for the fields that take typed text.
#pragma once
#include <cstddef>
#include <string_view>

namespace tk {

// Where the character before byte `at` of `text` begins (0 at the start).
inline size_t CharBefore(std::string_view text, size_t at) {
  if (at == 0) return 0;
  size_t cut = at - 1;
  while (cut > 0 && (text[cut] & 0xC0) == 0x80) --cut;  // never inside a character
  return cut;
}

}  // namespace tk
