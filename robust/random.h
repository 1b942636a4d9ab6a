// The estimator's own random numbers (xoshiro128**): the same seed gives the same samples
// on every host, and the caller's random generator is never touched.
#ifndef ROBUST_RANDOM_H
#define ROBUST_RANDOM_H

#include <stddef.h>
#include <stdint.h>

struct RandomState {
  uint32_t s[4];
};

inline uint32_t rotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline uint32_t nextRandom(RandomState &r) {
  uint32_t result = rotateLeft(r.s[1] * 5, 7) * 9;
  uint32_t t = r.s[1] << 9;
  r.s[2] ^= r.s[0];
  r.s[3] ^= r.s[1];
  r.s[1] ^= r.s[2];
  r.s[0] ^= r.s[3];
  r.s[2] ^= t;
  r.s[3] = rotateLeft(r.s[3], 11);
  return result;
}

// The state from a seed through splitmix32 steps, so that nearby seeds give unrelated streams.
inline RandomState seedRandom(uint32_t seed) {
  RandomState r;
  for (int k = 0; k < 4; ++k) {
    uint32_t z = (seed += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    r.s[k] = z ^ (z >> 16);
  }
  return r;
}

// Uniform in [0, n), n < 2^32 (multiply-shift: a bias below n / 2^32).
inline ptrdiff_t randomBelow(RandomState &r, ptrdiff_t n) {
  return static_cast<ptrdiff_t>((static_cast<uint64_t>(nextRandom(r)) * static_cast<uint64_t>(n)) >>
                                32);
}

// count distinct values uniform in [0, n), n >= count, into chosen: each drawn until it
// repeats none before it.
inline void drawDistinct(RandomState &r, ptrdiff_t n, int count, ptrdiff_t *chosen) {
  for (int k = 0; k < count; ++k) {
    bool repeated;
    do {
      chosen[k] = randomBelow(r, n);
      repeated = false;
      for (int j = 0; j < k; ++j) repeated = repeated || chosen[j] == chosen[k];
    } while (repeated);
  }
}

#endif
