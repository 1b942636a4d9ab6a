#include "leasteigenvector.h"

#include <math.h>

#include <Eigen/Dense>

namespace {

// Each iteration shrinks the other eigenvectors' share by lambda1 / lambda2: a few for the
// systems of a fit; where the two least eigenvalues are close, Jacobi takes over.
const int kIterations = 12;
const double kSettled = 1e-28;  // squared change of the unit vector in one iteration
// The shift, in units of the trace, that keeps the factorisation positive definite when
// the least eigenvalue is zero or below the rounding of A.
const double kShift = 1e-12;
const int kBlock = 3;  // vectors of the block iteration: a plane's nearly null directions

// Cyclic Jacobi rotations to convergence: slow, but accurate for any gap.
void jacobiLeastEigenvector(double A[81], double v[9]) {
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

// Solves L * L' * x = b in place for the lower Cholesky factor L (row-major, 9-by-9).
// Unrolled, here and in the factorisation: the loops' tests and indices were most of the
// instructions of these short sums; the operations and their order are the loops'.
void solveCholesky(const double L[81], double x[9]) {
#pragma GCC unroll 9
  for (int r = 0; r < 9; ++r) {
    double sum = x[r];
#pragma GCC unroll 9
    for (int c = 0; c < r; ++c) sum -= L[9 * r + c] * x[c];
    x[r] = sum / L[10 * r];
  }
#pragma GCC unroll 9
  for (int r = 8; r >= 0; --r) {
    double sum = x[r];
#pragma GCC unroll 9
    for (int c = r + 1; c < 9; ++c) sum -= L[9 * c + r] * x[c];
    x[r] = sum / L[10 * r];
  }
}

// Scales x (9) to unit length; false when it has none.
bool normalise9(double x[9]) {
  double norm = 0;
  for (int k = 0; k < 9; ++k) norm += x[k] * x[k];
  norm = sqrt(norm);
  if (!(norm > 0) || !isfinite(norm)) return false;
  for (int k = 0; k < 9; ++k) x[k] /= norm;
  return true;
}

// A * y for the 9-by-9 A, row by row.
void times9(const double A[81], const double y[9], double Ay[9]) {
  for (int r = 0; r < 9; ++r) {
    double row = 0;
    for (int c = 0; c < 9; ++c) row += A[9 * r + c] * y[c];
    Ay[r] = row;
  }
}

// x' * A * y from Ay = A * y, for the symmetric 9-by-9 A.
double form9(const double x[9], const double Ay[9]) {
  double sum = 0;
  for (int r = 0; r < 9; ++r) sum += x[r] * Ay[r];
  return sum;
}

// Gram-Schmidt on the rows of X in order; false when one has no part outside the others.
bool orthonormalise(double X[kBlock][9]) {
  for (int j = 0; j < kBlock; ++j) {
    for (int i = 0; i < j; ++i) {
      double along = 0;
      for (int k = 0; k < 9; ++k) along += X[i][k] * X[j][k];
      for (int k = 0; k < 9; ++k) X[j][k] -= along * X[i][k];
    }
    if (!normalise9(X[j])) return false;
  }
  return true;
}

// Inverse iteration on the kBlock least eigenvectors at once, from x and the unit vectors
// of the next least pivots: where the least eigenvalues are close (a plane's points leave
// three nearly null directions), one vector settles slowly, but the least Ritz vector of
// the space they span converges at the ratio of the least eigenvalue to the next beyond the
// block. v is that Ritz vector once its residual |A v - theta v| is below sqrt(kSettled) of
// the trace: then v' A v is the least eigenvalue to that precision, however close the others
// are (and v only as determined as they leave it). false when that takes over kIterations.
bool leastOfBlock(const double A[81], const double L[81], double trace, const double x[9],
                  const int pivots[kBlock], double v[9]) {
  double X[kBlock][9] = {{0}};
  for (int k = 0; k < 9; ++k) X[0][k] = x[k];
  for (int j = 1; j < kBlock; ++j) X[j][pivots[j]] = 1;
  for (int it = 0; it < kIterations; ++it) {
    for (int j = 0; j < kBlock; ++j) solveCholesky(L, X[j]);
    if (!orthonormalise(X)) return false;
    // Each A * X[j] once, for the three entries of B that take it.
    Eigen::Matrix3d B;
    double AX[kBlock][9];
    for (int j = 0; j < kBlock; ++j) times9(A, X[j], AX[j]);
    for (int i = 0; i < kBlock; ++i)
      for (int j = i; j < kBlock; ++j) B(i, j) = B(j, i) = form9(X[i], AX[j]);
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> ritz(B);
    Eigen::Vector3d c = ritz.eigenvectors().col(0);
    double theta = ritz.eigenvalues()(0), residual = 0;
    for (int k = 0; k < 9; ++k) v[k] = c(0) * X[0][k] + c(1) * X[1][k] + c(2) * X[2][k];
    if (!normalise9(v)) return false;
    for (int r = 0; r < 9; ++r) {
      double e = -theta * v[r];
      for (int k = 0; k < 9; ++k) e += A[9 * r + k] * v[k];
      residual += e * e;
    }
    if (residual < kSettled * trace * trace) return true;
  }
  return false;
}

}  // namespace

void leastEigenvector(double A[81], double v[9]) {
  // Inverse iteration on A + shift * I, factorised once (Cholesky): a few hundred
  // operations a step, where Jacobi sweeps to convergence take tens of thousands.
  double copy[81];
  for (int k = 0; k < 81; ++k) copy[k] = A[k];
  double trace = 0;
  for (int k = 0; k < 9; ++k) trace += A[10 * k];
  double shift = kShift * trace;
  double *L = A;  // the lower triangle is overwritten by the factor
#pragma GCC unroll 9
  for (int r = 0; r < 9; ++r) {
#pragma GCC unroll 9
    for (int c = 0; c <= r; ++c) {
      double sum = A[9 * r + c] + (r == c ? shift : 0);
#pragma GCC unroll 9
      for (int k = 0; k < c; ++k) sum -= L[9 * r + k] * L[9 * c + k];
      if (r == c)
        L[10 * r] = sqrt(sum > 0 ? sum : shift > 0 ? shift : 1e-300);
      else
        L[9 * r + c] = sum / L[10 * c];
    }
  }
  // The start: the unit vector of the least pivot, nearest the null direction.
  int least = 0;
  for (int k = 1; k < 9; ++k)
    if (L[10 * k] < L[10 * least]) least = k;
  double x[9] = {0};
  x[least] = 1;
  for (int k = 0; k < 9; ++k) v[k] = x[k];
  for (int it = 0; it < kIterations; ++it) {
    solveCholesky(L, x);
    double norm = 0;
    for (int k = 0; k < 9; ++k) norm += x[k] * x[k];
    norm = sqrt(norm);
    if (!(norm > 0) || !isfinite(norm)) break;
    double inverse = 1 / norm, change = 0;
    for (int k = 0; k < 9; ++k) {
      x[k] *= inverse;
      change += (x[k] - v[k]) * (x[k] - v[k]);
      v[k] = x[k];
    }
    if (change < kSettled) return;
  }
  int pivots[kBlock] = {least};
  for (int j = 1; j < kBlock; ++j) {
    int next = -1;
    for (int k = 0; k < 9; ++k) {
      bool taken = false;
      for (int i = 0; i < j; ++i) taken = taken || pivots[i] == k;
      if (!taken && (next < 0 || L[10 * k] < L[10 * next])) next = k;
    }
    pivots[j] = next;
  }
  if (leastOfBlock(copy, L, trace, x, pivots, v)) return;
  jacobiLeastEigenvector(copy, v);
}
