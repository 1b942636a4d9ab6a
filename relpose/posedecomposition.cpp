#include "posedecomposition.h"

#include <math.h>

#include <Eigen/Dense>

void decomposeEssential(const double E[9], PoseCandidates &candidates) {
  // The usual form x2' * G * x1 = 0, G = skew(t) * R, is E's transpose. Divided by its
  // signed largest entry, G is the same for E, -E and E scaled by powers of two.
  int largest = 0;
  for (int k = 1; k < 9; ++k)
    if (fabs(E[k]) > fabs(E[largest])) largest = k;
  Eigen::Matrix3d G;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) G(r, c) = E[c + 3 * r] / E[largest];

  // G ~ U diag(1, 1, 0) V' with U and V rotations (negating either only negates G); then
  // skew(u3) * U W V' = -U diag(1, 1, 0) V' and skew(u3) * U W' V' = U diag(1, 1, 0) V' for
  // W the quarter turn about z, and t = +-u3 (the null vector of G').
  Eigen::JacobiSVD<Eigen::Matrix3d> svd(G, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Matrix3d U = svd.matrixU(), V = svd.matrixV();
  if (U.determinant() < 0) U = -U;
  if (V.determinant() < 0) V = -V;
  Eigen::Matrix3d W;
  W << 0, -1, 0, 1, 0, 0, 0, 0, 1;
  Eigen::Map<Eigen::Matrix3d>(candidates.rotation[0]) = U * W * V.transpose();
  Eigen::Map<Eigen::Matrix3d>(candidates.rotation[1]) = U * W.transpose() * V.transpose();
  Eigen::Vector3d t = U.col(2);
  t /= t.norm();
  for (int r = 0; r < 3; ++r) candidates.t[r] = t(r);
}
