/*
 * Fills free slots first, then replaces the weakest entry; the pool's count must start at 0.
 */
#include "fallbackmodels.h"

void offerFallback(FallbackModels &pool, const double *model, ptrdiff_t inliersSeen) {
  int slot = pool.count;
  if (pool.count == FallbackModels::kCapacity) {
    slot = 0;
    // Of equal minima the lowest slot is replaced.
    for (int k = 1; k < pool.count; ++k)
      if (pool.inliersSeen[k] < pool.inliersSeen[slot]) slot = k;
    if (!(inliersSeen > pool.inliersSeen[slot])) return;
  } else {
    ++pool.count;
  }
  for (int e = 0; e < 9; ++e) pool.model[slot][e] = model[e];
  pool.inliersSeen[slot] = inliersSeen;
}
