/*
 * Inverts each camera's calibration once, in closed form, then uses the stored pair to move
 * matrices between pixel and calibrated coordinates and to calibrate points, so cameraOf comes
 * first.
 */
#include "calibration.h"

namespace {

// C = A' * B * D for column-major 3-by-3 matrices.
void sandwich(const double A[9], const double B[9], const double D[9], double C[9]) {
  double BD[9];
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      BD[r + 3 * c] = B[r] * D[3 * c] + B[r + 3] * D[3 * c + 1] + B[r + 6] * D[3 * c + 2];
  // Column r of A is row r of A', so no transpose is formed.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      C[r + 3 * c] =
          A[3 * r] * BD[3 * c] + A[3 * r + 1] * BD[3 * c + 1] + A[3 * r + 2] * BD[3 * c + 2];
}

}  // namespace

Camera cameraOf(const double K[9]) {
  Camera c;
  for (int k = 0; k < 9; ++k) c.K[k] = K[k];
  // [a b c; 0 d e; 0 0 1]^-1 = [1/a, -b/(a d), (b e - c d)/(a d); 0, 1/d, -e/d; 0 0 1].
  const double a = K[0], b = K[3], cc = K[6], d = K[4], e = K[7];
  double *A = c.inverse;
  // With a = d = 2, b = 0 and c = 6, A[6] is -12 / 4 = -3.
  A[0] = 1 / a, A[1] = 0, A[2] = 0;
  A[3] = -b / (a * d), A[4] = 1 / d, A[5] = 0;
  A[6] = (b * e - cc * d) / (a * d), A[7] = -e / d, A[8] = 1;
  return c;
}

void essentialToPixels(const Calibration &cal, const double E[9], double F[9]) {
  sandwich(cal.one.inverse, E, cal.two.inverse, F);
}

void pixelsToEssential(const Calibration &cal, const double F[9], double E[9]) {
  sandwich(cal.one.K, F, cal.two.K, E);
}

void calibrateColumns(const Calibration &cal, const double *P, ptrdiff_t M, double *calibrated) {
  for (ptrdiff_t i = 0; i < M; ++i) {
    // u[2] and u[5], the w entries, are skipped and count as 1.
    const double *u = P + 6 * i;
    double *x = calibrated + 4 * i;
    calibratePoint(cal.one, u[0], u[1], x);
    calibratePoint(cal.two, u[3], u[4], x + 2);
  }
}
