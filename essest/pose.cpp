#include "pose.h"

#include <math.h>

#include <Eigen/Dense>
#include <algorithm>

namespace {

typedef Eigen::Matrix<double, 3, 3> Matrix3;

// pose's R turned half a turn about t, (2 t t' - I) R: the other rotation of its essential
// matrix.
void turnedAboutT(const Pose &pose, double R[9]) {
  const double *t = pose.t;
  for (int c = 0; c < 3; ++c) {
    const double *col = pose.R + 3 * c;
    const double along = t[0] * col[0] + t[1] * col[1] + t[2] * col[2];
    for (int r = 0; r < 3; ++r) R[r + 3 * c] = 2 * t[r] * along - col[r];
  }
}

// The median over the K correspondences of the distance from (x2, y2) to R (x1, y1, 1) on
// the image plane; infinite where that point is behind camera 2.
double medianDistanceRotated(const double *R, const double *points, ptrdiff_t K, double *scratch) {
  for (ptrdiff_t i = 0; i < K; ++i) {
    const double *x = points + 4 * i;
    double p0 = R[0] * x[0] + R[3] * x[1] + R[6], p1 = R[1] * x[0] + R[4] * x[1] + R[7],
           p2 = R[2] * x[0] + R[5] * x[1] + R[8];
    scratch[i] = p2 > 0 ? hypot(p0 / p2 - x[2], p1 / p2 - x[3]) : INFINITY;
  }
  std::nth_element(scratch, scratch + K / 2, scratch + K);
  return scratch[K / 2];
}

void cross(const double u[3], const double v[3], double w[3]) {
  w[0] = u[1] * v[2] - u[2] * v[1];
  w[1] = u[2] * v[0] - u[0] * v[2];
  w[2] = u[0] * v[1] - u[1] * v[0];
}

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

bool inFront(const Pose &pose, const double *x) {
  const double *R = pose.R;
  const double a[3] = {x[0], x[1], 1}, b[3] = {x[2], x[3], 1};
  double r[3];
  for (int i = 0; i < 3; ++i) r[i] = R[i] * a[0] + R[i + 3] * a[1] + R[i + 6] * a[2];
  // Crossed with b, d1 (b x r) = -(b x t); crossed with r, d2 (r x b) = r x t: each depth's
  // sign is that of its product with b x r.
  double br[3], bt[3], rt[3];
  cross(b, r, br);
  cross(b, pose.t, bt);
  cross(r, pose.t, rt);
  double d1 = 0, d2 = 0;
  for (int i = 0; i < 3; ++i) d1 -= bt[i] * br[i], d2 -= rt[i] * br[i];
  return d1 > 0 && d2 > 0;
}

ptrdiff_t poseInFront(const double *points, ptrdiff_t K, Pose &pose) {
  const Pose given = pose;
  const double *t = given.t;
  ptrdiff_t most = -1;
  for (int turned = 0; turned < 2; ++turned) {
    for (int sign = 1; sign >= -1; sign -= 2) {
      Pose p = given;
      if (turned) turnedAboutT(given, p.R);
      for (int k = 0; k < 3; ++k) p.t[k] = sign * t[k];
      ptrdiff_t count = 0;
      for (ptrdiff_t i = 0; i < K; ++i) count += inFront(p, points + 4 * i);
      if (count > most) most = count, pose = p;
    }
  }
  return most;
}

double medianParallax(const Pose &pose, const double *points, ptrdiff_t K, double *scratch) {
  if (K < 1) return 0;
  double turned[9];
  turnedAboutT(pose, turned);
  double a = medianDistanceRotated(pose.R, points, K, scratch);
  double b = medianDistanceRotated(turned, points, K, scratch);
  return a < b ? a : b;
}
