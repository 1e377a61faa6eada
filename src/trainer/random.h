// The random numbers of a training run. Seeded once per run (from the clock in the
// program, with a fixed number in tests), so that a test can replay a run exactly.
#pragma once

#include <cstdint>
#include <random>

namespace trainer {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed) : engine_(seed) {}

  // A number 0..n-1 (0 when n is 0), the same on every machine for the same seed.
  std::uint32_t Below(std::uint32_t n) {
    return static_cast<std::uint32_t>((std::uint64_t{static_cast<std::uint32_t>(engine_())} * n) >>
                                      32);
  }
  // True with probability one half.
  bool Coin() { return Below(2) == 1; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace trainer
