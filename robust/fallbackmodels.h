// The candidates to fall back on when the SPRT turns down every one. When no good model
// exists (random data, or far more outliers than the samples drawn can beat), every
// candidate's early run of outliers gets it rejected, although many fit eight or more
// correspondences. The few that showed the most inliers before their rejection are kept,
// so that the best of them by MSAC cost can still be returned.
#ifndef ROBUST_FALLBACKMODELS_H
#define ROBUST_FALLBACKMODELS_H

#include <stddef.h>

struct FallbackModels {
  static const int kCapacity = 8;
  double model[kCapacity][9];
  ptrdiff_t inliersSeen[kCapacity];
  int count;
};

// Keeps the model (9 numbers) in place of the kept one with the fewest inliers seen when it
// saw more; equals keep the earlier model.
void offerFallback(FallbackModels &pool, const double *model, ptrdiff_t inliersSeen);

#endif
