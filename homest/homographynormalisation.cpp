#include "homographynormalisation.h"

#include <math.h>

namespace {

// A = L * B * R for 3-by-3 column-major matrices.
void product3(const double *L, const double *B, const double *R, double *A) {
  double LB[9];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      LB[r + 3 * c] = L[r] * B[3 * c] + L[r + 3] * B[1 + 3 * c] + L[r + 6] * B[2 + 3 * c];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      A[r + 3 * c] = LB[r] * R[3 * c] + LB[r + 3] * R[1 + 3 * c] + LB[r + 6] * R[2 + 3 * c];
}

void unitFrobenius(double *H) {
  double norm = 0;
  for (int k = 0; k < 9; ++k) norm += H[k] * H[k];
  norm = sqrt(norm);
  if (norm > 0)
    for (int k = 0; k < 9; ++k) H[k] /= norm;
}

}  // namespace

void homographyToPixels(const Normalisation &T, const double *Hn, double *H) {
  // n = s (x - c): T = [s 0 -s cx; 0 s -s cy; 0 0 1], T^-1 = [1/s 0 cx; 0 1/s cy; 0 0 1].
  const double T1[9] = {T.s1, 0, 0, 0, T.s1, 0, -T.s1 * T.c1x, -T.s1 * T.c1y, 1};
  const double T2inv[9] = {1 / T.s2, 0, 0, 0, 1 / T.s2, 0, T.c2x, T.c2y, 1};
  product3(T2inv, Hn, T1, H);
  unitFrobenius(H);
}

void homographyToNormalised(const Normalisation &T, const double *H, double *Hn) {
  const double T2[9] = {T.s2, 0, 0, 0, T.s2, 0, -T.s2 * T.c2x, -T.s2 * T.c2y, 1};
  const double T1inv[9] = {1 / T.s1, 0, 0, 0, 1 / T.s1, 0, T.c1x, T.c1y, 1};
  product3(T2, H, T1inv, Hn);
  unitFrobenius(Hn);
}
