#include "optimalcorrection.h"

#include <math.h>

// With n = S * F * u2 and m = S * F' * u1 (S takes the first two entries), the constrained
// minimum moves u1 by -lambda * n and u2 by -lambda * m; lambda solves a quadratic whose
// smaller root is taken in the cancellation-free form c / (b + d). The second iteration
// re-evaluates the lines at the first step's points and rescales lambda.
void correctPair(const double F[9], double &x1, double &y1, double &x2, double &y2) {
  // Lines through the points: n = first two entries of F * u2, m = those of F' * u1.
  double n1 = (F[0] * x2 + F[3] * y2) + F[6];
  double n2 = (F[1] * x2 + F[4] * y2) + F[7];
  double l3 = (F[2] * x2 + F[5] * y2) + F[8];
  double m1 = (F[0] * x1 + F[1] * y1) + F[2];
  double m2 = (F[3] * x1 + F[4] * y1) + F[5];
  double c = (n1 * x1 + n2 * y1) + l3;  // u1' * F * u2
  // a = n' * E * m with E the upper left 2-by-2 of F.
  double a = n1 * (F[0] * m1 + F[3] * m2) + n2 * (F[1] * m1 + F[4] * m2);
  double b = 0.5 * (((n1 * n1 + n2 * n2) + m1 * m1) + m2 * m2);
  double d = sqrt(fmax(b * b - a * c, 0.0));
  double sum = b + d;
  if (!(sum > 0)) return;
  double lambda = c / sum;
  // The lines at the first step's points, u1 - lambda * n and u2 - lambda * m.
  double p1 = n1 - lambda * (F[0] * m1 + F[3] * m2);
  double p2 = n2 - lambda * (F[1] * m1 + F[4] * m2);
  double q1 = m1 - lambda * (F[0] * n1 + F[1] * n2);
  double q2 = m2 - lambda * (F[3] * n1 + F[4] * n2);
  double s = ((p1 * p1 + p2 * p2) + q1 * q1) + q2 * q2;
  if (s > 0) {
    lambda *= (2 * d) / s;
  } else {
    p1 = n1, p2 = n2, q1 = m1, q2 = m2;
  }
  x1 -= lambda * p1;
  y1 -= lambda * p2;
  x2 -= lambda * q1;
  y2 -= lambda * q2;
}
