#include "pencilcoefficients.h"

namespace {

// Sums term(i, j, k) over the six signed Leibniz terms of a 3-by-3 determinant, left to
// right, i, j, k being the storage indices of the elements taken from columns 0, 1, 2:
//   - (2, 4, 6) + (1, 5, 6) + (2, 3, 7) - (0, 5, 7) - (1, 3, 8) + (0, 4, 8)
template <typename Term>
inline double leibnizSum(Term term) {
  return ((((-term(2, 4, 6) + term(1, 5, 6)) + term(2, 3, 7)) - term(0, 5, 7)) - term(1, 3, 8)) +
         term(0, 4, 8);
}

inline double product(const double *x, const double *y, const double *z, int i, int j, int k) {
  return (x[i] * y[j]) * z[k];
}

}  // namespace

// A product with m factors from A and 3 - m from B enters c_n with the coefficient of t^n in
// t^m * (1 - t)^(3 - m). c1 and c2 are formed from the entries, not from A - B, so that
// they are exact for integer entries.
void pencilCoefficients(const double *A, const double *B, double *out) {
  const double *a = A, *b = B;
  double c0 = leibnizSum([=](int i, int j, int k) { return product(b, b, b, i, j, k); });

  double c1 = leibnizSum([=](int i, int j, int k) {
    double oneFromA =
        (product(a, b, b, i, j, k) + product(b, a, b, i, j, k)) + product(b, b, a, i, j, k);
    return oneFromA - 3 * product(b, b, b, i, j, k);
  });

  double c2 = leibnizSum([=](int i, int j, int k) {
    double twoFromA =
        (product(a, a, b, i, j, k) + product(a, b, a, i, j, k)) + product(b, a, a, i, j, k);
    double oneFromA =
        (product(a, b, b, i, j, k) + product(b, a, b, i, j, k)) + product(b, b, a, i, j, k);
    return (twoFromA - 2 * oneFromA) + 3 * product(b, b, b, i, j, k);
  });

  double d[9];
  for (int e = 0; e < 9; ++e) d[e] = a[e] - b[e];
  double c3 = leibnizSum([&](int i, int j, int k) { return product(d, d, d, i, j, k); });

  out[0] = c0;
  out[1] = c1;
  out[2] = c2;
  out[3] = c3;
}
