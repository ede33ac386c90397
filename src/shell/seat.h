// Who plays a side: a person at this window (clicks and keys), the computer,
// or a person over the network.
#pragma once
#include <cstdint>

#include "ai/opponent.h"

enum class SeatKind : uint8_t { Person, Computer, Remote };

struct TSeat {
  SeatKind Kind = SeatKind::Person;
  ai::Strength Strength{};  // Computer only
};
