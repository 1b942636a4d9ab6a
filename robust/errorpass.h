// Passes of a model's errors over correspondences, a block at a time, for whatever error
// function the model has: errors(U, count, out) writes the squared errors of the count
// columns of the 6-row U.
#ifndef ROBUST_ERRORPASS_H
#define ROBUST_ERRORPASS_H

#include <stddef.h>

#include "correspondences.h"

// Calls visit(i, e_i) with the error of each column of the 6-by-N U, in order.
template <class Errors, class Visit>
void forEachError(const Errors &errors, const double *U, ptrdiff_t N, Visit visit) {
  const int kBlock = 64;
  double e[kBlock];
  for (ptrdiff_t i = 0; i < N; i += kBlock) {
    int count = static_cast<int>(N - i < kBlock ? N - i : kBlock);
    errors(U + 6 * i, count, e);
    for (int k = 0; k < count; ++k) visit(i + k, e[k]);
  }
}

// The final inlier flags on U itself: flags[i] is 1 where column i is finite and its error
// below threshold2. The inliers' errors go to the first places of kept (N doubles); returns
// their number. The errors are kept without a branch on the test, whose outcomes come in no
// order a predictor could follow.
template <class Errors>
ptrdiff_t markInliers(const Errors &errors, const double *U, ptrdiff_t N, double threshold2,
                      unsigned char *flags, double *kept) {
  ptrdiff_t count = 0;
  forEachError(errors, U, N, [&](ptrdiff_t i, double error) {
    bool in = error < threshold2 && finiteColumn(U + 6 * i);
    flags[i] = in;
    kept[count] = error;
    count += in;
  });
  return count;
}

#endif
