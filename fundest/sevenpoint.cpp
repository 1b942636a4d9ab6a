#include "sevenpoint.h"

#include <math.h>

#include "cubicrealroots.h"
#include "designrows.h"
#include "matrix3.h"
#include "pencilcoefficients.h"

bool nullSpace7x9(const double *D, double A[9], double B[9]) {
  double m[7][9];
  int column[9];  // column[j]: the unknown that column j of m now stands for
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 9; ++c) m[r][c] = D[r + 7 * c];
  for (int c = 0; c < 9; ++c) column[c] = c;

  for (int k = 0; k < 7; ++k) {
    int pr = k, pc = k;
    double largest = 0;
    for (int r = k; r < 7; ++r)
      for (int c = k; c < 9; ++c)
        if (fabs(m[r][c]) > largest) largest = fabs(m[r][c]), pr = r, pc = c;
    if (!(largest > 0)) return false;  // rank below 7, or NaN in D
    for (int c = 0; c < 9; ++c) {
      double t = m[k][c];
      m[k][c] = m[pr][c];
      m[pr][c] = t;
    }
    for (int r = 0; r < 7; ++r) {
      double t = m[r][k];
      m[r][k] = m[r][pc];
      m[r][pc] = t;
    }
    int t = column[k];
    column[k] = column[pc];
    column[pc] = t;
    for (int r = k + 1; r < 7; ++r) {
      double f = m[r][k] / m[k][k];
      for (int c = k + 1; c < 9; ++c) m[r][c] -= f * m[k][c];
      m[r][k] = 0;
    }
  }

  // Back substitution with one free unknown set to 1 and the other to 0.
  double *out[2] = {A, B};
  for (int free = 0; free < 2; ++free) {
    double x[9];
    x[7] = free == 0;
    x[8] = free == 1;
    for (int r = 6; r >= 0; --r) {
      double sum = 0;
      for (int c = r + 1; c < 9; ++c) sum += m[r][c] * x[c];
      x[r] = -sum / m[r][r];
    }
    for (int c = 0; c < 9; ++c) out[free][column[c]] = x[c];
    if (!normaliseFrobenius(out[free])) return false;
  }
  return true;
}

namespace {

// One Newton step on c0*x^3 + c1*x^2 + c2*x + c3, kept only when it lowers |q(x)|.
double polishRoot(const double *c, double x) {
  double q = ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
  double dq = (3 * c[0] * x + 2 * c[1]) * x + c[2];
  if (!(dq != 0)) return x;
  double y = x - q / dq;
  double qy = ((c[0] * y + c[1]) * y + c[2]) * y + c[3];
  return isfinite(y) && fabs(qy) < fabs(q) ? y : x;
}

}  // namespace

int sevenPointCandidates(const double *U7, double Fs[3][9]) {
  double D[7 * 9], A[9], B[9];
  designRows(U7, 7, D);
  if (!nullSpace7x9(D, A, B)) return 0;
  double c[4], x[3];
  pencilCoefficients(A, B, c);
  int roots = cubicRealRoots(c, x);
  int n = 0;
  for (int k = 0; k < roots; ++k) {
    if (!isfinite(x[k])) continue;
    double r = polishRoot(c, x[k]);
    for (int e = 0; e < 9; ++e) Fs[n][e] = A[e] + (r - 1) * B[e];
    if (normaliseFrobenius(Fs[n])) ++n;
  }
  return n;
}
