#include "duplicates.h"

#include <stdint.h>
#include <string.h>

namespace {

uint32_t mix(uint32_t h, double value) {
  value += 0.0;  // -0 and 0 are the same coordinate
  uint32_t words[2];
  memcpy(words, &value, sizeof words);
  for (uint32_t w : words) {
    w *= 0xCC9E2D51u;
    w = (w << 15) | (w >> 17);
    h ^= w * 0x1B873593u;
    h = ((h << 13) | (h >> 19)) * 5 + 0xE6546B64u;
  }
  return h;
}

// The finaliser spreads the bits, so that the low ones alone pick a slot.
uint32_t columnHash(const double *u) {
  uint32_t h = mix(mix(mix(mix(0, u[0]), u[1]), u[3]), u[4]);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

bool sameColumn(const double *a, const double *b) {
  return a[0] == b[0] && a[1] == b[1] && a[3] == b[3] && a[4] == b[4];
}

}  // namespace

ptrdiff_t removeDuplicates(double *P, ptrdiff_t M, double *table, size_t tableSize) {
  // A power of two between 2M and 4M slots (within tableSize), so that at most half are
  // taken. A slot holds 1 + the kept column's index, 0 when empty.
  size_t slots = 1;
  while (slots < 2 * static_cast<size_t>(M)) slots *= 2;
  if (slots > tableSize) return M;  // too little scratch: keep every column
  for (size_t k = 0; k < slots; ++k) table[k] = 0;
  ptrdiff_t kept = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    const double *u = P + 6 * i;
    size_t slot = columnHash(u) & (slots - 1);
    bool repeated = false;
    for (; table[slot] != 0; slot = (slot + 1) & (slots - 1)) {
      const double *seen = P + 6 * (static_cast<ptrdiff_t>(table[slot]) - 1);
      if (sameColumn(seen, u)) {
        repeated = true;
        break;
      }
    }
    if (repeated) continue;
    table[slot] = static_cast<double>(kept + 1);
    double *to = P + 6 * kept;
    if (to != u)
      for (int r = 0; r < 6; ++r) to[r] = u[r];
    ++kept;
  }
  return kept;
}
