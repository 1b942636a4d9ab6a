#include "cameras.h"

#include <math.h>

#include <Eigen/Dense>

namespace {

typedef Eigen::Matrix<double, 3, 4> Matrix34;
typedef Eigen::Matrix<double, 4, 4> Matrix4;

bool allFinite(const double *values, int count) {
  for (int k = 0; k < count; ++k)
    if (!isfinite(values[k])) return false;
  return true;
}

// P divided by its largest |entry|, which no finite non-zero P overflows or underflows.
void scaled(const double *P, double out[12]) {
  double largest = 0;
  for (int k = 0; k < 12; ++k) largest = fmax(largest, fabs(P[k]));
  for (int k = 0; k < 12; ++k) out[k] = largest > 0 ? P[k] / largest : 0.0;
}

bool hasRank3(const double *P) {
  const Matrix34 M = Eigen::Map<const Matrix34>(P);
  Eigen::JacobiSVD<Matrix34> svd(M);
  const Eigen::Vector3d &s = svd.singularValues();
  return s(0) > 0 && s(2) > kRankTolerance * s(0);
}

double sign(double v) { return v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0; }

// The determinant of the 4-by-4 matrix of rows a1, a2 (of P1) and b1, b2 (of P2), by the
// Laplace expansion along the first two rows: the six 2-by-2 minors of each pair.
double determinant(const double *P1, int a1, int a2, const double *P2, int b1, int b2) {
  Matrix4 M;
  for (int c = 0; c < 4; ++c) {
    M(0, c) = P1[a1 + 3 * c];
    M(1, c) = P1[a2 + 3 * c];
    M(2, c) = P2[b1 + 3 * c];
    M(3, c) = P2[b2 + 3 * c];
  }
  const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  double sum = 0;
  for (int k = 0; k < 6; ++k) {
    int i = pairs[k][0], j = pairs[k][1], p = pairs[5 - k][0], q = pairs[5 - k][1];
    double top = M(0, i) * M(1, j) - M(0, j) * M(1, i);
    double bottom = M(2, p) * M(3, q) - M(2, q) * M(3, p);
    // The cofactor's sign, (-1)^(i + j + 1) with columns counted from 0.
    double s = (i + j) % 2 ? 1.0 : -1.0;
    sum += s * top * bottom;
  }
  return sum;
}

}  // namespace

void fundamentalFromCameras(const double *P1, const double *P2, double F[9]) {
  // Row i of a camera left out: the other two rows, in order.
  const int others[3][2] = {{1, 2}, {0, 2}, {0, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double d = determinant(P1, others[i][0], others[i][1], P2, others[j][0], others[j][1]);
      F[i + 3 * j] = (i + j) % 2 ? -d : d;
    }
}

void cameraCentre(const double *P, double C[4]) {
  const Matrix34 M = Eigen::Map<const Matrix34>(P);
  Eigen::JacobiSVD<Matrix34> svd(M, Eigen::ComputeFullV);
  Eigen::Map<Eigen::Vector4d> centre(C);
  centre = svd.matrixV().col(3);
}

CameraPairStatus prepareCameras(const double *P1, const double *P2, CameraPair &pair) {
  if (!allFinite(P1, 12)) return kCamera1NotFinite;
  if (!allFinite(P2, 12)) return kCamera2NotFinite;
  scaled(P1, pair.P1);
  scaled(P2, pair.P2);
  if (!hasRank3(pair.P1)) return kCamera1RankDeficient;
  if (!hasRank3(pair.P2)) return kCamera2RankDeficient;
  double C1[4], C2[4];
  cameraCentre(pair.P1, C1);
  cameraCentre(pair.P2, C2);
  // The null vectors' signs are arbitrary: compare C1 with the one of +-C2 nearer to it.
  double dot = C1[0] * C2[0] + C1[1] * C2[1] + C1[2] * C2[2] + C1[3] * C2[3];
  double s = dot < 0 ? -1.0 : 1.0, apart = 0;
  for (int k = 0; k < 4; ++k) apart += (C1[k] - s * C2[k]) * (C1[k] - s * C2[k]);
  if (sqrt(apart) <= kCentreTolerance) return kCamerasShareCentre;

  fundamentalFromCameras(pair.P1, pair.P2, pair.F);
  double norm = 0;
  for (int k = 0; k < 9; ++k) norm += pair.F[k] * pair.F[k];
  norm = sqrt(norm);
  if (!(norm > 0)) return kCamerasShareCentre;
  for (int k = 0; k < 9; ++k) pair.F[k] /= norm;
  pair.sign1 = sign(Eigen::Map<const Matrix34>(pair.P1).leftCols<3>().determinant());
  pair.sign2 = sign(Eigen::Map<const Matrix34>(pair.P2).leftCols<3>().determinant());
  return kCamerasFine;
}
