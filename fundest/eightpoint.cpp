#include "eightpoint.h"

#include <math.h>

#include <Eigen/Dense>

#include "matrix3.h"
#include "paireddot.h"

void flushDesignRows(DesignRows &rows, double M[81]) {
  for (int r = 0; r < 9; ++r)
    for (int c = r; c < 9; ++c)
      M[9 * r + c] += pairedDot(rows.weighted[r], rows.plain[c], rows.count);
  rows.count = 0;
}

void addDesignRow(DesignRows &rows, double M[81], double n1x, double n1y, double n2x, double n2y,
                  double weight) {
  const double d[9] = {n2x * n1x, n2x * n1y, n2x, n2y * n1x, n2y * n1y, n2y, n1x, n1y, 1};
  int k = rows.count;
  for (int r = 0; r < 9; ++r) {
    rows.plain[r][k] = d[r];
    rows.weighted[r][k] = weight * d[r];
  }
  if (++rows.count == DesignRows::kBlock) flushDesignRows(rows, M);
}

void enforceRank2(double F[9]) {
  Eigen::Map<Eigen::Matrix3d> f(F);
  Eigen::JacobiSVD<Eigen::Matrix3d> svd(f, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Vector3d s = svd.singularValues();
  s(2) = 0;
  f = svd.matrixU() * s.asDiagonal() * svd.matrixV().transpose();
}

void leastEigenvector(double A[81], double v[9]) {
  double V[81] = {0};
  for (int k = 0; k < 9; ++k) V[10 * k] = 1;
  for (int sweep = 0; sweep < 30; ++sweep) {
    double off = 0, diagonal = 0;
    for (int p = 0; p < 9; ++p) {
      diagonal += A[10 * p] * A[10 * p];
      for (int q = p + 1; q < 9; ++q) off += A[9 * p + q] * A[9 * p + q];
    }
    if (!(off > 1e-30 * diagonal)) break;
    for (int p = 0; p < 9; ++p)
      for (int q = p + 1; q < 9; ++q) {
        double apq = A[9 * p + q];
        if (apq == 0) continue;
        // The rotation that zeroes A(p, q): tan(2 theta) = 2 apq / (aqq - app).
        double theta = (A[10 * q] - A[10 * p]) / (2 * apq);
        double t = (theta >= 0 ? 1 : -1) / (fabs(theta) + sqrt(theta * theta + 1));
        double c = 1 / sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 9; ++k) {  // columns p and q
          double akp = A[9 * k + p], akq = A[9 * k + q];
          A[9 * k + p] = c * akp - s * akq;
          A[9 * k + q] = s * akp + c * akq;
        }
        for (int k = 0; k < 9; ++k) {  // rows p and q
          double apk = A[9 * p + k], aqk = A[9 * q + k];
          A[9 * p + k] = c * apk - s * aqk;
          A[9 * q + k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 9; ++k) {
          double vkp = V[9 * k + p], vkq = V[9 * k + q];
          V[9 * k + p] = c * vkp - s * vkq;
          V[9 * k + q] = s * vkp + c * vkq;
        }
      }
  }
  int least = 0;
  for (int k = 1; k < 9; ++k)
    if (A[10 * k] < A[10 * least]) least = k;
  for (int k = 0; k < 9; ++k) v[k] = V[9 * k + least];
}

bool solveNormalMatrix(const double M[81], double Fn[9]) {
  double A[81];
  for (int r = 0; r < 9; ++r)
    for (int c = r; c < 9; ++c) {
      if (!isfinite(M[9 * r + c])) return false;
      A[9 * r + c] = A[9 * c + r] = M[9 * r + c];
    }
  leastEigenvector(A, Fn);
  enforceRank2(Fn);
  return normaliseFrobenius(Fn);
}
