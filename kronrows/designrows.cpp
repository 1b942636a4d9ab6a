#include "designrows.h"

void designRows(const double *U, int N, double *D) {
  for (int i = 0; i < N; ++i) {
    const double *u1 = U + 6 * i;
    const double *u2 = u1 + 3;
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) D[i + N * (3 * j + k)] = u2[j] * u1[k];
  }
}
