// The two cameras' calibrations, and the essential matrix between calibrated points and the
// fundamental matrix between pixels: F = inv(K1)' * E * inv(K2), E = K1' * F * K2.
#ifndef ESSEST_CALIBRATION_H
#define ESSEST_CALIBRATION_H

#include <stddef.h>

// Upper-triangular K with K(3,3) = 1 and nonzero K(1,1), K(2,2), column-major, and its
// inverse, which is upper triangular too.
struct Camera {
  double K[9];
  double inverse[9];
};

struct Calibration {
  Camera one, two;
};

// K: the 3-by-3 column-major calibration, checked by the caller.
Camera cameraOf(const double K[9]);

// x = inv(K) * (px, py, 1), of which the first two coordinates (the third is 1).
inline void calibratePoint(const Camera &c, double px, double py, double x[2]) {
  const double *A = c.inverse;
  x[0] = A[0] * px + A[3] * py + A[6];
  x[1] = A[4] * py + A[7];
}

void essentialToPixels(const Calibration &cal, const double E[9], double F[9]);
void pixelsToEssential(const Calibration &cal, const double F[9], double E[9]);

// The calibrated coordinates (x1, y1, x2, y2) of the M pixel columns of P (6 a column) into
// calibrated (4 a column).
void calibrateColumns(const Calibration &cal, const double *P, ptrdiff_t M, double *calibrated);

#endif
