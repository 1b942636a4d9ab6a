#include "cubicrealroots.h"

#include <math.h>

namespace {

const double E = 0x1.5555555555555p-2;  // 0.3333333333333333, the double nearest 1/3
const double P = 0x1.0c152382d7361p+0;  // 1.0471975511965967, 3.14159265358979 / 3

// Real roots of b*x^2 + c*x + d in ascending order, without cancellation: q takes the sign
// of c so that its two terms add, and the roots are q/b and d/q.
int quadraticRealRoots(double b, double c, double d, double *roots) {
  if (b == 0) {
    if (c == 0) return 0;
    roots[0] = -d / c;
    return 1;
  }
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
    // base is a sum of two non-negative terms avoids cancellation.
    if (G > 0) {
      double v = pow(G + T, E);
      roots[0] = (Q / v - v) - s;
    } else {
      double u = pow(T - G, E);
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
  roots[1] = cos(P - phi) * w - s;
  roots[2] = cos(P + phi) * w - s;
  return 3;
}
