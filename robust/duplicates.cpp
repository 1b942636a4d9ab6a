#include "duplicates.h"

#include <stdint.h>
#include <string.h>

namespace {

// One multiply per word, in two chains that run side by side; the finaliser then spreads the
// bits, so that the low ones alone pick a slot.
uint32_t columnHash(const double *u) {
  const double coordinates[4] = {u[0] + 0.0, u[1] + 0.0, u[3] + 0.0, u[4] + 0.0};  // -0 is 0
  uint32_t w[8];
  memcpy(w, coordinates, sizeof w);
  uint32_t a = 0, b = 0x7F4A7C15u;
  for (int k = 0; k < 8; k += 2) {
    a = (a ^ w[k]) * 0x9E3779B1u;
    b = (b ^ w[k + 1]) * 0x85EBCA77u;
  }
  uint32_t h = a ^ ((b << 16) | (b >> 16));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

bool sameColumn(const double *a, const double *b) {
  return a[0] == b[0] && a[1] == b[1] && a[3] == b[3] && a[4] == b[4];
}

// Slots of 32 bits, read and written through memcpy (the scratch is doubles): half the bytes of
// a double slot, so that more of the table stays in cache.
uint32_t slotAt(const unsigned char *table, size_t slot) {
  uint32_t value;
  memcpy(&value, table + 4 * slot, 4);
  return value;
}

void setSlot(unsigned char *table, size_t slot, uint32_t value) {
  memcpy(table + 4 * slot, &value, 4);
}

}  // namespace

ptrdiff_t removeDuplicates(double *P, ptrdiff_t M, double *scratch, size_t scratchSize) {
  // A power of two between 2M and 4M slots, so that at most half are taken. A slot holds 1 +
  // the kept column's index, 0 when empty.
  size_t slots = 1;
  while (slots < 2 * static_cast<size_t>(M)) slots *= 2;
  if (slots > 2 * scratchSize || static_cast<unsigned long long>(M) >= 0xFFFFFFFFull)
    return M;  // too little scratch: keep all
  unsigned char *table = reinterpret_cast<unsigned char *>(scratch);
  memset(table, 0, 4 * slots);
  ptrdiff_t kept = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    const double *u = P + 6 * i;
    size_t slot = columnHash(u) & (slots - 1);
    bool repeated = false;
    for (uint32_t seen; (seen = slotAt(table, slot)) != 0; slot = (slot + 1) & (slots - 1)) {
      if (sameColumn(P + 6 * (static_cast<ptrdiff_t>(seen) - 1), u)) {
        repeated = true;
        break;
      }
    }
    if (repeated) continue;
    setSlot(table, slot, static_cast<uint32_t>(kept + 1));
    double *to = P + 6 * kept;
    if (to != u)
      for (int r = 0; r < 6; ++r) to[r] = u[r];
    ++kept;
  }
  return kept;
}
