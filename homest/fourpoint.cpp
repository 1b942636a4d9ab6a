#include "fourpoint.h"

#include <math.h>

#include "homographyrows.h"

bool fourPointHomography(const double *const points[4], double H[9]) {
  double m[8][10];
  int column[9];
  for (int k = 0; k < 4; ++k) {
    const double *p = points[k];
    homographyRows(p[0], p[1], p[2], p[3], m[2 * k], m[2 * k + 1]);
  }
  for (int c = 0; c < 9; ++c) column[c] = c;
  double largest = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c)
      if (fabs(m[r][c]) > largest) largest = fabs(m[r][c]);
  if (!(largest > 0) || !(largest < INFINITY)) return false;
  for (int k = 0; k < 8; ++k) {
    int pr = k, pc = k;
    double best = 0;
    for (int r = k; r < 8; ++r)
      for (int c = k; c < 9; ++c)
        if (fabs(m[r][c]) > best) best = fabs(m[r][c]), pr = r, pc = c;
    if (!(best > 1e-10 * largest)) return false;
    for (int r = 0; r < 8; ++r) {
      double t = m[r][k];
      m[r][k] = m[r][pc];
      m[r][pc] = t;
    }
    int t = column[k];
    column[k] = column[pc];
    column[pc] = t;
    for (int c = 0; c < 9; ++c) {
      double s = m[k][c];
      m[k][c] = m[pr][c];
      m[pr][c] = s;
    }
    for (int r = k + 1; r < 8; ++r) {
      double f = m[r][k] / m[k][k];
      for (int c = k; c < 9; ++c) m[r][c] -= f * m[k][c];
    }
  }
  double x[9], h[9];
  x[8] = 1;
  for (int r = 7; r >= 0; --r) {
    double sum = m[r][8];
    for (int c = r + 1; c < 8; ++c) sum += m[r][c] * x[c];
    x[r] = -sum / m[r][r];
  }
  for (int c = 0; c < 9; ++c) h[column[c]] = x[c];
  homographyFromRows(h, H);
  return true;
}
