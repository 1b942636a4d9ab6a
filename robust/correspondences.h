// The correspondences as the estimators take them: finite columns only, w taken as 1, in
// random order.
#ifndef ROBUST_CORRESPONDENCES_H
#define ROBUST_CORRESPONDENCES_H

#include <math.h>
#include <stddef.h>

#include "normalisation.h"
#include "random.h"

// The correspondences an estimator works on, with their normalisation and their normalised
// coordinates, computed once.
struct Correspondences {
  const double *pixels;      // 6 per column: x1 y1 1 x2 y2 1
  const double *normalised;  // 4 per column: n1x n1y n2x n2y under T, or the calibrated
                             // coordinates where the model takes those
  ptrdiff_t count;
  Normalisation T;  // the identity with calibrated coordinates
};

// normalised (4 * M doubles) from the 6-by-M pixels under T.
inline void normaliseColumns(const double *P, ptrdiff_t M, const Normalisation &T,
                             double *normalised) {
  for (ptrdiff_t i = 0; i < M; ++i) {
    double n1[3], n2[3], *q = normalised + 4 * i;
    normalisePoints(T, P + 6 * i, n1, n2);
    q[0] = n1[0], q[1] = n1[1], q[2] = n2[0], q[3] = n2[1];
  }
}

// Whether the column u (x1 y1 w1 x2 y2 w2) has finite pixel coordinates (w is not read).
inline bool finiteColumn(const double *u) {
  return isfinite(u[0]) && isfinite(u[1]) && isfinite(u[3]) && isfinite(u[4]);
}

// The finite columns of the 6-by-N U into P, in order, with w = 1; flags[i] = 0 for every
// column. Returns their number.
inline ptrdiff_t copyFiniteColumns(const double *U, ptrdiff_t N, double *P, unsigned char *flags) {
  ptrdiff_t M = 0;
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    flags[i] = 0;
    if (!finiteColumn(u)) continue;
    double *to = P + 6 * M++;
    to[0] = u[0], to[1] = u[1], to[2] = 1, to[3] = u[3], to[4] = u[4], to[5] = 1;
  }
  return M;
}

// Fisher-Yates, the draws of one appending each column at a random place in turn.
inline void shuffleColumns(double *P, ptrdiff_t M, RandomState &random) {
  for (ptrdiff_t k = 0; k < M; ++k) {
    ptrdiff_t j = randomBelow(random, k + 1);
    if (j == k) continue;
    double *a = P + 6 * k, *b = P + 6 * j;
    for (int r = 0; r < 6; ++r) {
      double t = a[r];
      a[r] = b[r];
      b[r] = t;
    }
  }
}

// The correspondences of the 6-by-N U as an estimator takes them, least of them needed:
// its finite columns copied into P (6 doubles a column, w = 1; flags[i] = 0 for every i),
// each distinct one once (removeDuplicates, with work: workSize doubles, at least N), in
// random order. Returns the distinct finite columns; finite: the finite ones before the
// repeats went. Where either is below least the rest is not done.
ptrdiff_t distinctCorrespondences(const double *U, ptrdiff_t N, ptrdiff_t least, double *P,
                                  double *work, size_t workSize, RandomState &random,
                                  unsigned char *flags, ptrdiff_t &finite);

// Those (distinctCorrespondences), then normalised (robustNormalisation, from the first
// columns) into normalised (4 doubles a column) and described by C. Where fewer than least
// are left, C is not set.
ptrdiff_t prepareCorrespondences(const double *U, ptrdiff_t N, ptrdiff_t least, double *P,
                                 double *normalised, double *work, size_t workSize,
                                 RandomState &random, unsigned char *flags, ptrdiff_t &finite,
                                 Correspondences &C);

#endif
