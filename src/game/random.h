// The game's one random generator. R(n) is uniform over 0..n-1 and gives the
// same sequence for the same seed on every machine. It remembers its seed and
// how many raw numbers it has drawn since, so a generator state can be written
// down as (seed, draws) and restored exactly.
#pragma once
#include <cstdint>
#include <random>

class TRandom {
 public:
  void Seed(uint32_t seed) {
    engine_.seed(seed);
    seed_ = seed;
    draws_ = 0;
  }
  // The state `Seed(seed)` followed by `draws` raw draws.
  void Restore(uint32_t seed, uint64_t draws) {
    Seed(seed);
    engine_.discard(draws);
    draws_ = draws;
  }
  uint32_t SeedValue() const { return seed_; }
  uint64_t Draws() const { return draws_; }

  uint32_t R(uint32_t n) {
    if (n <= 1) return 0;
    // Rejection keeps every value equally likely.
    const uint64_t range = uint64_t(1) << 32;
    const uint64_t limit = range - range % n;
    uint64_t v;
    do {
      v = engine_();
      ++draws_;
    } while (v >= limit);
    return uint32_t(v % n);
  }

 private:
  std::mt19937 engine_{5489u};
  uint32_t seed_ = 5489u;  // std::mt19937's default seed
  uint64_t draws_ = 0;
};
