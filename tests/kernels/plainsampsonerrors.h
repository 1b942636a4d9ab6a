// The Sampson error one correspondence at a time, as a plain loop written from the formula:
// the reference both kernel paths must match bit for bit, and the estimator tests' scorer.
#ifndef TESTS_KERNELS_PLAINSAMPSONERRORS_H
#define TESTS_KERNELS_PLAINSAMPSONERRORS_H

#include <cstddef>

inline void plainSampsonErrors(const double *F, const double *U, std::ptrdiff_t N, double *out) {
  for (std::ptrdiff_t i = 0; i < N; ++i) {
    double x1 = U[6 * i], y1 = U[6 * i + 1], x2 = U[6 * i + 3], y2 = U[6 * i + 4];
    double l1 = (F[0] * x2 + F[3] * y2) + F[6];
    double l2 = (F[1] * x2 + F[4] * y2) + F[7];
    double l3 = (F[2] * x2 + F[5] * y2) + F[8];
    double e = l3 + (l1 * x1 + l2 * y1);
    double m1 = (F[0] * x1 + F[1] * y1) + F[2];
    double m2 = (F[3] * x1 + F[4] * y1) + F[5];
    double s = ((l1 * l1 + l2 * l2) + m1 * m1) + m2 * m2;
    out[i] = (e * e) / s;
  }
}

#endif
