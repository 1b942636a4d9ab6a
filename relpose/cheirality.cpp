#include "cheirality.h"

#include <math.h>

namespace {

inline void cross(const double *u, const double *v, double *w) {
  w[0] = u[1] * v[2] - u[2] * v[1];
  w[1] = u[2] * v[0] - u[0] * v[2];
  w[2] = u[0] * v[1] - u[1] * v[0];
}

inline double dot(const double *u, const double *v) {
  return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

}  // namespace

bool calibratedRay(double x, double y, const double K[9], double ray[3]) {
  // Back substitution in K * ray = (x, y, 1).
  double v = (y - K[7]) / K[4];
  double u = (x - K[3] * v - K[6]) / K[0];
  if (!isfinite(u) || !isfinite(v)) return false;
  double scale = fmax(1.0, fmax(fabs(u), fabs(v)));
  ray[0] = u / scale;
  ray[1] = v / scale;
  ray[2] = 1 / scale;
  return true;
}

bool inFrontOfBoth(const double R[9], const double t[3], const double a[3], const double b[3]) {
  // In camera 2's frame the point is lambda * p + t = mu * b, p = R * a; least squares in
  // (lambda, mu) gives lambda = c . (b x t) / |c|^2 and mu = c . (p x t) / |c|^2, c = p x b.
  // Both rays' depth entries are positive, so the depths' signs are those of lambda, mu.
  double p[3];
  for (int r = 0; r < 3; ++r) p[r] = R[r] * a[0] + R[r + 3] * a[1] + R[r + 6] * a[2];
  double c[3], bt[3], pt[3];
  cross(p, b, c);
  double cc = dot(c, c);
  if (cc <= kParallelRays * kParallelRays * dot(p, p) * dot(b, b)) return dot(p, b) > 0;
  cross(b, t, bt);
  cross(p, t, pt);
  return dot(c, bt) > 0 && dot(c, pt) > 0;
}
