// The relative pose of two calibrated cameras from their essential matrix and the
// correspondences: of the four motions the matrix stands for, the one that puts the most
// correspondences in front of both cameras. Matrices are nine doubles in column-major order.
#ifndef RELPOSE_RELATIVEPOSE_H
#define RELPOSE_RELATIVEPOSE_H

#include <stddef.h>

// What relativePose needs of E: finite and not all zero. Of each K: finite, upper
// triangular with exact zeros below the diagonal, K(3,3) exactly 1, K(1,1) and K(2,2)
// nonzero (the gateway checks it).
bool isUsableEssential(const double E[9]);

// For E with x1' * E * x2 = 0 (x = K \ u, calibrated), the 6-by-N pixel correspondences U
// (x1 y1 w1 x2 y2 w2 a column, w not read) and the two calibrations: writes the rotation R
// and the unit t of camera 2 = [R | t] against camera 1 = [I | 0], with E ~ (skew(t) * R)'.
// The chosen pose puts the most correspondences in front of both cameras (cheirality.h
// says what counts); of poses with as many, the smaller rotation (the larger trace of R),
// then the t whose first entry of largest magnitude is positive. Columns with a non-finite
// coordinate count for none. When inFront is not null, inFront[i] says whether
// correspondence i is in front under the chosen pose. Returns how many are.
ptrdiff_t relativePose(const double E[9], const double *U, ptrdiff_t N, const double K1[9],
                       const double K2[9], double R[9], double t[3], unsigned char *inFront);

#endif
