#include "normalisation.h"

#include <math.h>

#include <algorithm>

namespace {

// Scale that gives the points (x, y) at stride 6 a mean distance sqrt(2) from (cx, cy).
double spreadScale(const double *x, ptrdiff_t M, double cx, double cy) {
  double sum = 0;
  for (ptrdiff_t i = 0; i < M; ++i) sum += hypot(x[6 * i] - cx, x[6 * i + 1] - cy);
  double mean = sum / static_cast<double>(M);
  return mean > 0 ? sqrt(2.0) / mean : 1;
}

void centroid(const double *x, ptrdiff_t M, double &cx, double &cy) {
  double sx = 0, sy = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    sx += x[6 * i];
    sy += x[6 * i + 1];
  }
  cx = sx / static_cast<double>(M);
  cy = sy / static_cast<double>(M);
}

// The median (the upper one of an even count) of the n values in scratch, reordered.
double median(double *values, ptrdiff_t n) {
  std::nth_element(values, values + n / 2, values + n);
  return values[n / 2];
}

// Median centre and the scale that gives the median distance sqrt(2), of the points (x, y)
// at stride 6. Squared distances have the same median; a far point's may overflow to inf,
// which still sorts as far. When half the points coincide, the largest distance sets the
// scale instead.
void medianCentreAndScale(const double *x, ptrdiff_t n, double *scratch, double &cx, double &cy,
                          double &s) {
  for (ptrdiff_t i = 0; i < n; ++i) scratch[i] = x[6 * i];
  cx = median(scratch, n);
  for (ptrdiff_t i = 0; i < n; ++i) scratch[i] = x[6 * i + 1];
  cy = median(scratch, n);
  for (ptrdiff_t i = 0; i < n; ++i) {
    double dx = x[6 * i] - cx, dy = x[6 * i + 1] - cy;
    scratch[i] = dx * dx + dy * dy;
  }
  double d2 = median(scratch, n);
  if (!(d2 > 0)) d2 = *std::max_element(scratch, scratch + n);
  s = d2 > 0 && d2 < INFINITY ? sqrt(2.0 / d2) : 1;
}

// Y = Ta' * X * Tb for the normalisations Ta = [sa 0 -sa*cax; 0 sa -sa*cay; 0 0 1] and Tb,
// written out: Ta' scales rows 0 and 1 and mixes them into row 2; Tb does so with columns.
void congruence(double sa, double cax, double cay, double sb, double cbx, double cby,
                const double *X, double *Y) {
  double L[9];  // Ta' * X
  for (int c = 0; c < 3; ++c) {
    const double *x = X + 3 * c;
    L[3 * c] = sa * x[0];
    L[3 * c + 1] = sa * x[1];
    L[3 * c + 2] = x[2] - (cax * L[3 * c] + cay * L[3 * c + 1]);
  }
  for (int r = 0; r < 3; ++r) {
    Y[r] = sb * L[r];
    Y[r + 3] = sb * L[r + 3];
    Y[r + 6] = L[r + 6] - (cbx * Y[r] + cby * Y[r + 3]);
  }
}

}  // namespace

Normalisation hartleyNormalisation(const double *P, ptrdiff_t M) {
  Normalisation T;
  centroid(P, M, T.c1x, T.c1y);
  centroid(P + 3, M, T.c2x, T.c2y);
  T.s1 = spreadScale(P, M, T.c1x, T.c1y);
  T.s2 = spreadScale(P + 3, M, T.c2x, T.c2y);
  return T;
}

Normalisation robustNormalisation(const double *P, ptrdiff_t M, ptrdiff_t limit, double *scratch) {
  ptrdiff_t n = M < limit ? M : limit;
  Normalisation T;
  medianCentreAndScale(P, n, scratch, T.c1x, T.c1y, T.s1);
  medianCentreAndScale(P + 3, n, scratch, T.c2x, T.c2y, T.s2);
  return T;
}

void toPixels(const Normalisation &T, const double *Fn, double *F) {
  congruence(T.s1, T.c1x, T.c1y, T.s2, T.c2x, T.c2y, Fn, F);
}

// inv(T) = [1/s 0 cx; 0 1/s cy; 0 0 1] is a normalisation with scale 1/s and centre -s*c.
void toNormalised(const Normalisation &T, const double *F, double *Fn) {
  congruence(1 / T.s1, -T.s1 * T.c1x, -T.s1 * T.c1y, 1 / T.s2, -T.s2 * T.c2x, -T.s2 * T.c2y, F, Fn);
}
