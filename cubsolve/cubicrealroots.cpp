#include "cubicrealroots.h"

#include <float.h>
#include <limits.h>
#include <math.h>

namespace {

// The closed form as first written, with x^(1/3) and pi = 3.14159265358979: kept rather
// than cbrt and the nearest double to pi / 3, so that results recorded with it keep their
// bits.
// - Cube roots are pow(base, kOneThird), the double just short of 1/3: x^3 = 1000 gives
//   9.999999999999998, not 10. The mend below keeps every base non-negative, where pow
//   with that exponent is defined (a negative base would give NaN).
// - kPiOverThree is 3.14159265358979 / 3, a little short of pi / 3: the middle root of
//   x^3 - x comes out near -1.1e-15, not 0.
const double kOneThird = 0x1.5555555555555p-2;     // 0.3333333333333333
const double kPiOverThree = 0x1.0c152382d7361p+0;  // 1.0471975511965967

// Scaled coefficients at most 2^kLargestScaledExponent in size keep c*c and (4*b)*d finite;
// at least 2^kSmallestNormalExponent, the smallest normal, scaling is exact.
const int kLargestScaledExponent = 509;
const int kSmallestNormalExponent = DBL_MIN_EXP - 1;

// The power of two that scales b, c, d (b nonzero) so that the largest lies in [1, 2): c*c
// and (4*b)*d then neither overflow nor underflow because the coefficients are huge or tiny
// as a whole. Raised, up to kLargestScaledExponent for the largest, when the smallest
// nonzero coefficient would fall below the normal range, where scaling rounds it.
int scaleExponent(double b, double c, double d) {
  int largest = INT_MIN, smallest = INT_MAX;
  const double coefficients[3] = {b, c, d};
  for (double v : coefficients) {
    if (v == 0) continue;
    int e = ilogb(v);
    if (e > largest) largest = e;
    if (e < smallest) smallest = e;
  }
  int k = -largest;
  if (smallest + k < kSmallestNormalExponent) {
    k = kSmallestNormalExponent - smallest;
    if (largest + k > kLargestScaledExponent) k = kLargestScaledExponent - largest;
  }
  return k;
}

// Real roots of b*x^2 + c*x + d in ascending order, without cancellation: q takes the sign
// of c so that its two terms add, and the roots are q/b and d/q. A quadratic is first scaled
// by a power of two, which leaves its roots as they are: exact, so wherever the unscaled
// formula stays in range the bits are its bits too.
int quadraticRealRoots(double b, double c, double d, double *roots) {
  if (b == 0) {
    if (c == 0) return 0;
    roots[0] = -d / c;
    return 1;
  }
  int k = scaleExponent(b, c, d);
  b = ldexp(b, k);
  c = ldexp(c, k);
  d = ldexp(d, k);
  double discriminant = c * c - (4 * b) * d;
  if (discriminant < 0) return 0;
  double q = -(c + copysign(sqrt(discriminant), c)) / 2;
  if (discriminant == 0) {
    roots[0] = roots[1] = q / b;  // d/q would be 0/0 when c = d = 0
    return 2;
  }
  double r1 = q / b, r2 = d / q;
  roots[0] = fmin(r1, r2);
  roots[1] = fmax(r1, r2);
  return 2;
}

}  // namespace

// With x = y - s the monic cubic becomes y^3 + 3Q*y + 2G = 0; H = Q^3 + G^2 decides between
// Cardano's formula (one real root) and the trigonometric form (three).
int cubicRealRoots(const double *p, double *roots) {
  double a = p[0], b = p[1], c = p[2], d = p[3];
  if (a == 0 && isfinite(b) && isfinite(c) && isfinite(d))
    return quadraticRealRoots(b, c, d, roots);

  double B = b / a, C = c / a, D = d / a;
  double s = B / 3;
  double Q = (C * 3 - B * B) / 9;
  double K = ((B * B + B * B) * B) / 27 - (C * B) / 3;
  double G = (D + K) * 0.5;
  double H = Q * (Q * Q) + G * G;

  if (H > 0) {
    double T = sqrt(H);
    // The real cube roots of T - G and of -(G + T) multiply to -Q. Taking the one whose
    // base is a sum of two non-negative terms avoids cancellation, and keeps pow's base
    // non-negative.
    if (G > 0) {
      double v = pow(G + T, kOneThird);
      roots[0] = (Q / v - v) - s;
    } else {
      double u = pow(T - G, kOneThird);
      roots[0] = (u - Q / u) - s;
    }
    return 1;
  }

  double sigma = G > 0 ? 1 : -1;
  double t = sigma * sqrt(-Q);
  double w = t + t;
  // G = 0 gives x = 0 wherever G / t^3 is defined; a triple root (t = 0 too) gets the same.
  double x = G == 0 ? 0 : G / ((t * t) * t);
  if (x > 1)
    x = 1;
  else if (x < -1)
    x = -1;
  double phi = acos(x) / 3;
  roots[0] = cos(phi) * (-w) - s;
  roots[1] = cos(kPiOverThree - phi) * w - s;
  roots[2] = cos(kPiOverThree + phi) * w - s;
  return 3;
}
