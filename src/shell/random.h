// The game's one random generator. R(n) is uniform over 0..n-1 and gives the
// same sequence for the same seed on every machine.
#pragma once
#include <cstdint>
#include <random>

class TRandom {
 public:
  void Seed(uint32_t seed) { engine_.seed(seed); }
  uint32_t R(uint32_t n) {
    if (n <= 1) return 0;
    // Rejection keeps every value equally likely.
    const uint64_t range = uint64_t(1) << 32;
    const uint64_t limit = range - range % n;
    uint64_t v;
    do {
      v = engine_();
    } while (v >= limit);
    return uint32_t(v % n);
  }

 private:
  std::mt19937 engine_;
};
