// PLACEHOLDER kernel for the gateway's development: no robust search. One normalised DLT
// least-squares fit of every distinct finite correspondence, then the inliers by the one-way
// transfer distance. Exact on outlier-free data; any outlier pulls it off.
#include "homographyestimator.h"

#include <math.h>

#include <Eigen/Dense>
#include <algorithm>

#include "duplicates.h"

namespace {

bool finiteColumn(const double *u) {
  return isfinite(u[0]) && isfinite(u[1]) && isfinite(u[3]) && isfinite(u[4]);
}

// Centre and scale (mean distance sqrt(2)) of the points at offset 0 (image 1) or 3 (image 2)
// of the M columns of P; false when they are all (nearly) on one line or one point.
bool conditioning(const double *P, ptrdiff_t M, int offset, double &cx, double &cy, double &s) {
  cx = cy = 0;
  for (ptrdiff_t i = 0; i < M; ++i) cx += P[6 * i + offset], cy += P[6 * i + offset + 1];
  cx /= static_cast<double>(M), cy /= static_cast<double>(M);
  double distance = 0, sxx = 0, sxy = 0, syy = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    double dx = P[6 * i + offset] - cx, dy = P[6 * i + offset + 1] - cy;
    distance += sqrt(dx * dx + dy * dy);
    sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
  }
  distance /= static_cast<double>(M);
  if (!(distance > 0) || !isfinite(distance)) return false;
  s = sqrt(2.0) / distance;
  double trace = sxx + syy, det = sxx * syy - sxy * sxy;
  return isfinite(trace) && det > 1e-12 * trace * trace;
}

double transferDistance(const double H[9], const double *u) {
  double p0 = H[0] * u[0] + H[3] * u[1] + H[6];
  double p1 = H[1] * u[0] + H[4] * u[1] + H[7];
  double p2 = H[2] * u[0] + H[5] * u[1] + H[8];
  double dx = u[3] - p0 / p2, dy = u[4] - p1 / p2;
  return sqrt(dx * dx + dy * dy);
}

}  // namespace

size_t homographyScratchSize(ptrdiff_t N) { return 9 * static_cast<size_t>(N) + 1; }

HomographyStatus estimateHomography(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double H[9], unsigned char *inliers,
                                    HomographyReport &report) {
  report = HomographyReport{0, 0, 0, 0, 0.0, 0, 0, 0};
  for (ptrdiff_t i = 0; i < N; ++i) inliers[i] = 0;
  double *P = scratch;  // 6-by-M: the finite columns, then the distinct ones
  ptrdiff_t M = 0;
  for (ptrdiff_t i = 0; i < N; ++i)
    if (finiteColumn(U + 6 * i)) {
      for (int r = 0; r < 6; ++r) P[6 * M + r] = U[6 * i + r];
      ++M;
    }
  if (M < 4) return kHomographyTooFewFinite;
  ptrdiff_t distinct = removeDuplicates(P, M, scratch + 6 * N, 2 * static_cast<size_t>(N));
  report.duplicates = static_cast<int>(M - distinct);
  report.samples = 1;
  double c1x, c1y, s1, c2x, c2y, s2;
  if (distinct < 4 || !conditioning(P, distinct, 0, c1x, c1y, s1) ||
      !conditioning(P, distinct, 3, c2x, c2y, s2)) {
    report.rejectedSamples = 1;
    return kHomographyNoModel;
  }
  report.models = 1;

  // Rows -n1', 0, x2 n1' and 0, -n1', y2 n1' of h, H's rows stacked; the normal matrix.
  Eigen::Matrix<double, 9, 9> normal = Eigen::Matrix<double, 9, 9>::Zero();
  for (ptrdiff_t i = 0; i < distinct; ++i) {
    const double *u = P + 6 * i;
    Eigen::Matrix<double, 3, 1> n1(s1 * (u[0] - c1x), s1 * (u[1] - c1y), 1);
    double x2 = s2 * (u[3] - c2x), y2 = s2 * (u[4] - c2y);
    Eigen::Matrix<double, 9, 1> a, b;
    a << -n1, Eigen::Matrix<double, 3, 1>::Zero(), x2 * n1;
    b << Eigen::Matrix<double, 3, 1>::Zero(), -n1, y2 * n1;
    normal += a * a.transpose() + b * b.transpose();
  }
  // The normal matrix's least singular vector (its eigensolver would take heap workspace).
  Eigen::JacobiSVD<Eigen::Matrix<double, 9, 9>> svd(normal, Eigen::ComputeFullV);
  Eigen::Matrix<double, 9, 1> h = svd.matrixV().col(8);
  Eigen::Matrix<double, 3, 3> Hn, T1, T2inverse;
  Hn << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8);
  T1 << s1, 0, -s1 * c1x, 0, s1, -s1 * c1y, 0, 0, 1;
  T2inverse << 1 / s2, 0, c2x, 0, 1 / s2, c2y, 0, 0, 1;
  Eigen::Matrix<double, 3, 3> Hp = T2inverse * Hn * T1;
  Hp /= Hp.norm();
  Eigen::Index r, c;
  Hp.cwiseAbs().maxCoeff(&r, &c);
  if (Hp(r, c) < 0) Hp = -Hp;
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) H[row + 3 * col] = Hp(row, col);

  double *errors = scratch;  // P is no longer needed
  int count = 0;
  for (ptrdiff_t i = 0; i < N; ++i) {
    if (!finiteColumn(U + 6 * i)) continue;
    double e = transferDistance(H, U + 6 * i);
    if (e < options.threshold) inliers[i] = 1, errors[count++] = e;
  }
  report.inliers = count;
  if (count < 4) {
    for (ptrdiff_t i = 0; i < N; ++i) inliers[i] = 0;
    report.inliers = 0;
    return kHomographyNoModel;
  }
  std::sort(errors, errors + count);
  report.medianError =
      count % 2 ? errors[count / 2] : 0.5 * (errors[count / 2 - 1] + errors[count / 2]);
  return kHomographyFound;
}
