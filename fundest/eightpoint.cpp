#include "eightpoint.h"

#include <Eigen/Dense>

#include "matrix3.h"
#include "paireddot.h"

void flushDesignRows(DesignRows &rows, double M[81]) {
  // A full block's sums unroll at its constant length.
  const int count = rows.count;
  if (count == DesignRows::kBlock)
    for (int r = 0; r < 9; ++r)
      for (int c = r; c < 9; ++c)
        M[9 * r + c] += pairedDotAligned(rows.weighted[r], rows.plain[c], DesignRows::kBlock);
  else
    for (int r = 0; r < 9; ++r)
      for (int c = r; c < 9; ++c)
        M[9 * r + c] += pairedDotAligned(rows.weighted[r], rows.plain[c], count);
  rows.count = 0;
}

void enforceRank2(double F[9]) {
  Eigen::Map<Eigen::Matrix3d> f(F);
  Eigen::JacobiSVD<Eigen::Matrix3d> svd(f, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Vector3d s = svd.singularValues();
  s(2) = 0;
  f = svd.matrixU() * s.asDiagonal() * svd.matrixV().transpose();
}

bool solveNormalMatrix(const double M[81], double Fn[9]) {
  // M's upper triangle, M[9r + c] for c >= r, made whole.
  Eigen::Matrix<double, 9, 9> A = Eigen::Map<const Eigen::Matrix<double, 9, 9, Eigen::RowMajor>>(M)
                                      .selfadjointView<Eigen::Upper>();
  if (!A.allFinite()) return false;
  leastEigenvector(A.data(), Fn);
  enforceRank2(Fn);
  return normaliseFrobenius(Fn);
}
