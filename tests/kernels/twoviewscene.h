// Synthetic two-view scenes with a known fundamental matrix, for the estimator's tests:
// 640-by-480 views of points in front of two cameras, optionally many on one plane, with
// Gaussian pixel noise and uniform outliers, from a fixed seed.
#ifndef TESTS_KERNELS_TWOVIEWSCENE_H
#define TESTS_KERNELS_TWOVIEWSCENE_H

#include <cmath>
#include <random>
#include <vector>

struct TwoViewScene {
  std::vector<double> U;  // 6-by-N, [x1 y1 1 x2 y2 1] per column, pixels
  std::vector<bool> inlier;
  std::vector<bool> planar;  // on the scene plane
  double F[9];               // u1' * F * u2 = 0, unit Frobenius norm, column-major
};

struct SceneSetup {
  int N;
  double noise = 0, outliers = 0, onPlane = 0;  // pixels; fractions of all / of inliers
  unsigned seed = 1;
};

inline TwoViewScene makeScene(const SceneSetup &setup) {
  std::mt19937 rng(setup.seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> gauss(0, 1);
  const double f = 800, cx = 320, cy = 240, angle = 0.15;
  const double R[9] = {cos(angle), 0, -sin(angle), 0, 1, 0, sin(angle), 0, cos(angle)};
  const double t[3] = {-1, 0.1, 0.05};
  TwoViewScene s;
  s.U.resize(6 * setup.N);
  s.inlier.resize(setup.N);
  s.planar.resize(setup.N);
  for (int i = 0; i < setup.N; ++i) {
    double X[3] = {4 * (unit(rng) - 0.5), 4 * (unit(rng) - 0.5), 4 + 4 * unit(rng)};
    s.planar[i] = unit(rng) < setup.onPlane;
    if (s.planar[i]) X[2] = 6 + 0.3 * X[0] - 0.2 * X[1];
    double Y[3];
    for (int r = 0; r < 3; ++r) Y[r] = R[r] * X[0] + R[r + 3] * X[1] + R[r + 6] * X[2] + t[r];
    double *u = &s.U[6 * i];
    u[0] = f * X[0] / X[2] + cx + setup.noise * gauss(rng);
    u[1] = f * X[1] / X[2] + cy + setup.noise * gauss(rng);
    u[3] = f * Y[0] / Y[2] + cx + setup.noise * gauss(rng);
    u[4] = f * Y[1] / Y[2] + cy + setup.noise * gauss(rng);
    u[2] = u[5] = 1;
    s.inlier[i] = unit(rng) >= setup.outliers;
    if (!s.inlier[i])
      u[0] = 640 * unit(rng), u[1] = 480 * unit(rng), u[3] = 640 * unit(rng),
      u[4] = 480 * unit(rng);
  }
  // With x2 = K (R X + t), x2' * inv(K)' [t]x R inv(K) * x1 = 0; ours is its transpose.
  const double Ki[9] = {1 / f, 0, 0, 0, 1 / f, 0, -cx / f, -cy / f, 1};
  const double tx[9] = {0, t[2], -t[1], -t[2], 0, t[0], t[1], -t[0], 0};
  double E[9], A[9], F21[9];
  auto mul = [](const double *a, const double *b, double *c) {
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 3; ++r)
        c[r + 3 * col] = a[r] * b[3 * col] + a[r + 3] * b[3 * col + 1] + a[r + 6] * b[3 * col + 2];
  };
  mul(tx, R, E);
  mul(E, Ki, A);
  double KiT[9] = {Ki[0], Ki[3], Ki[6], Ki[1], Ki[4], Ki[7], Ki[2], Ki[5], Ki[8]};
  mul(KiT, A, F21);
  double norm = 0;
  for (double v : F21) norm += v * v;
  norm = std::sqrt(norm);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) s.F[r + 3 * c] = F21[c + 3 * r] / norm;
  return s;
}

// Distance between two fundamental matrices of unit norm, up to sign.
inline double fundamentalDistance(const double *A, const double *B) {
  double plus = 0, minus = 0;
  for (int k = 0; k < 9; ++k) {
    plus += (A[k] - B[k]) * (A[k] - B[k]);
    minus += (A[k] + B[k]) * (A[k] + B[k]);
  }
  return std::sqrt(std::fmin(plus, minus));
}

#endif
