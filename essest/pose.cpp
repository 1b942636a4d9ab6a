#include "pose.h"

#include <math.h>

#include <Eigen/Dense>

namespace {

typedef Eigen::Matrix<double, 3, 3> Matrix3;

}  // namespace

void essentialOfPose(const Pose &pose, double E[9]) {
  const double *t = pose.t, *R = pose.R;
  // ([t]x R)(r, c) = (t x R(:, c))_r; E is its transpose.
  for (int c = 0; c < 3; ++c) {
    const double *col = R + 3 * c;
    const double cross[3] = {t[1] * col[2] - t[2] * col[1], t[2] * col[0] - t[0] * col[2],
                             t[0] * col[1] - t[1] * col[0]};
    for (int r = 0; r < 3; ++r) E[c + 3 * r] = cross[r];
  }
}

bool poseOfEssential(const double E[9], Pose &pose) {
  // E' = U S V' with U, V rotations; E' ~ [u3]x U W V' up to sign, W the quarter turn.
  Matrix3 Et = Eigen::Map<const Matrix3>(E).transpose();
  if (!Et.allFinite()) return false;
  Eigen::JacobiSVD<Matrix3> svd(Et, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Matrix3 U = svd.matrixU(), V = svd.matrixV();
  if (U.determinant() < 0) U.col(2) = -U.col(2);
  if (V.determinant() < 0) V.col(2) = -V.col(2);
  Matrix3 W;
  W << 0, -1, 0, 1, 0, 0, 0, 0, 1;
  Matrix3 R = U * W * V.transpose();
  Eigen::Map<Matrix3>(pose.R) = R;
  for (int k = 0; k < 3; ++k) pose.t[k] = U(k, 2);
  return R.allFinite();
}

bool projectEssential(double E[9]) {
  Eigen::Map<Matrix3> M(E);
  if (!M.allFinite()) return false;
  Eigen::JacobiSVD<Matrix3> svd(M, Eigen::ComputeFullU | Eigen::ComputeFullV);
  if (!(svd.singularValues()(0) > 0)) return false;
  Eigen::Vector3d s(1 / sqrt(2.0), 1 / sqrt(2.0), 0);
  M = svd.matrixU() * s.asDiagonal() * svd.matrixV().transpose();
  return M.allFinite();
}

void rotateBy(Pose &pose, const double w[3]) {
  const double theta2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  Matrix3 K;
  K << 0, -w[2], w[1], w[2], 0, -w[0], -w[1], w[0], 0;
  // sin(theta) / theta and (1 - cos(theta)) / theta^2, by their series near 0.
  double a, b;
  if (theta2 < 1e-12) {
    a = 1 - theta2 / 6, b = 0.5 - theta2 / 24;
  } else {
    double theta = sqrt(theta2);
    a = sin(theta) / theta, b = (1 - cos(theta)) / theta2;
  }
  Matrix3 step = Matrix3::Identity() + a * K + b * K * K;
  Eigen::Map<Matrix3> R(pose.R);
  Matrix3 rotated = R * step;
  R = rotated;
}
