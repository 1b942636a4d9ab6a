#include "optimalcorrection.h"

#include <math.h>

// The correction moves u1 by -lambda * n and u2 by -lambda * m, where n and m are the first
// two entries of the epipolar lines F * u2 and F' * u1 at the corrected points: the
// displacement of the optimum is normal to the constraint there. Each iteration takes n
// and m from the points of the one before (the first from the points given) and solves the
// constraint along them exactly: with n0, m0 the lines at the given points and E the upper
// left 2-by-2 of F,
//
//     c - lambda * (n' * n0 + m' * m0) + lambda^2 * n' * E * m = 0,   c = u1' * F * u2,
//
// its root nearest zero taken in the cancellation-free form c / (b + sqrt(b^2 - a * c)).
// The fixed point is the optimum; its neighbourhood is reached at once and left by a
// factor of about the displacement over the distance to the epipoles each iteration.
void correctPair(const double F[9], double &x1, double &y1, double &x2, double &y2) {
  const int kIterations = 3;
  double n01 = (F[0] * x2 + F[3] * y2) + F[6];
  double n02 = (F[1] * x2 + F[4] * y2) + F[7];
  double l3 = (F[2] * x2 + F[5] * y2) + F[8];
  double m01 = (F[0] * x1 + F[1] * y1) + F[2];
  double m02 = (F[3] * x1 + F[4] * y1) + F[5];
  double c = (n01 * x1 + n02 * y1) + l3;
  double n1 = n01, n2 = n02, m1 = m01, m2 = m02, lambda = 0;
  for (int k = 0; k < kIterations; ++k) {
    double En1 = F[0] * m1 + F[3] * m2, En2 = F[1] * m1 + F[4] * m2;  // E * m
    double a = n1 * En1 + n2 * En2;
    double b = 0.5 * ((n1 * n01 + n2 * n02) + (m1 * m01 + m2 * m02));
    double discriminant = b * b - a * c;
    double d = sqrt(discriminant > 0 ? discriminant : 0.0);
    if (!(b + d > 0)) return;  // no line through either point: nothing to move along
    lambda = c / (b + d);
    if (k + 1 == kIterations) break;
    // The lines at u1 - lambda * n and u2 - lambda * m.
    double p1 = n01 - lambda * En1, p2 = n02 - lambda * En2;
    m1 = m01 - lambda * (F[0] * n1 + F[1] * n2);
    m2 = m02 - lambda * (F[3] * n1 + F[4] * n2);
    n1 = p1, n2 = p2;
  }
  x1 -= lambda * n1;
  y1 -= lambda * n2;
  x2 -= lambda * m1;
  y2 -= lambda * m2;
}
