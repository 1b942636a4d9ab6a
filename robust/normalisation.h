// Hartley's normalisation of the two point sets: each image's points are moved to have their
// centroid at the origin and mean distance sqrt(2) from it, n = s * (x - c), so that the
// linear systems of the solvers are well conditioned.
#ifndef ROBUST_NORMALISATION_H
#define ROBUST_NORMALISATION_H

#include <stddef.h>

struct Normalisation {
  double c1x, c1y, s1;  // image 1
  double c2x, c2y, s2;  // image 2
};

// The normalised homogeneous points n1 = (s1 * (x1 - c1), 1) and n2 = (s2 * (x2 - c2), 1)
// of the correspondence u = (x1, y1, ., x2, y2, .).
inline void normalisePoints(const Normalisation &T, const double *u, double n1[3], double n2[3]) {
  n1[0] = T.s1 * (u[0] - T.c1x), n1[1] = T.s1 * (u[1] - T.c1y), n1[2] = 1;
  n2[0] = T.s2 * (u[3] - T.c2x), n2[1] = T.s2 * (u[4] - T.c2y), n2[2] = 1;
}

// From the M correspondences of the 6-by-M pixel matrix P (rows x1 y1 . x2 y2 .).
Normalisation hartleyNormalisation(const double *P, ptrdiff_t M);

// The same conditioning that no few points can set: each image's centre is the median of
// each coordinate, and its scale puts the median distance from that centre at sqrt(2). A
// mean is set by one far outlier, a median only by half of the points. From the first
// min(M, limit) columns of P (a random subset when P is shuffled); scratch holds as many
// doubles.
Normalisation robustNormalisation(const double *P, ptrdiff_t M, ptrdiff_t limit, double *scratch);

// Fn for normalised points into F for pixels: F = T1' * Fn * T2, with n = T * u.
void toPixels(const Normalisation &T, const double *Fn, double *F);
// The inverse: Fn = inv(T1)' * F * inv(T2).
void toNormalised(const Normalisation &T, const double *F, double *Fn);

#endif
