// 3-by-3 matrices as nine doubles in column-major order (M[r + 3c] = M(r, c)) and
// 3-vectors as three doubles: the few operations the estimators need on them.
#ifndef ROBUST_MATRIX3_H
#define ROBUST_MATRIX3_H

#include <math.h>

// y = A * x.
inline void apply3(const double *A, const double *x, double *y) {
  for (int r = 0; r < 3; ++r) y[r] = A[r] * x[0] + A[r + 3] * x[1] + A[r + 6] * x[2];
}

// y = A' * x.
inline void applyTransposed3(const double *A, const double *x, double *y) {
  for (int c = 0; c < 3; ++c) y[c] = A[3 * c] * x[0] + A[3 * c + 1] * x[1] + A[3 * c + 2] * x[2];
}

inline void cross3(const double *a, const double *b, double *c) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

inline double dot3(const double *a, const double *b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double frobeniusNorm(const double *M) {
  double sum = 0;
  for (int k = 0; k < 9; ++k) sum += M[k] * M[k];
  return sqrt(sum);
}

// Scales M to unit Frobenius norm; returns false, leaving M, when its norm is 0 or not finite.
inline bool normaliseFrobenius(double *M) {
  double norm = frobeniusNorm(M);
  if (!(norm > 0) || !isfinite(norm)) return false;
  for (int k = 0; k < 9; ++k) M[k] /= norm;
  return true;
}

#endif
