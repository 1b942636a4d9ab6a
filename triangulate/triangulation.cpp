#include "triangulation.h"

#include <math.h>

#include "lineartriangulation.h"
#include "optimalcorrection.h"

namespace {

// (P * X)(row) for the 3-by-4 column-major P and homogeneous X.
inline double projected(const double *P, int row, const double X[4]) {
  return ((P[row] * X[0] + P[row + 3] * X[1]) + P[row + 6] * X[2]) + P[row + 9] * X[3];
}

// The squared distance of X's projection by P from (x, y); Inf when X projects to infinity.
inline double squaredDistance(const double *P, const double X[4], double x, double y) {
  double w = projected(P, 2, X);
  double dx = projected(P, 0, X) / w - x, dy = projected(P, 1, X) / w - y;
  return dx * dx + dy * dy;
}

}  // namespace

void triangulatePoints(const CameraPair &cameras, const double *U, ptrdiff_t N, double *X,
                       double *errors, unsigned char *inFront) {
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    double *point = X + 3 * i;
    double x1 = u[0], y1 = u[1], x2 = u[3], y2 = u[4];
    if (!(isfinite(x1) && isfinite(y1) && isfinite(x2) && isfinite(y2))) {
      point[0] = point[1] = point[2] = NAN;
      if (errors) errors[i] = NAN;
      if (inFront) inFront[i] = 0;
      continue;
    }
    correctPair(cameras.F, x1, y1, x2, y2);
    double H[4];
    intersectRays(cameras.P1, cameras.P2, x1, y1, x2, y2, H);
    double w = H[3];
    double p0 = H[0] / w, p1 = H[1] / w, p2 = H[2] / w;
    bool finite = isfinite(p0) && isfinite(p1) && isfinite(p2);
    point[0] = finite ? p0 : NAN;
    point[1] = finite ? p1 : NAN;
    point[2] = finite ? p2 : NAN;
    if (errors) {
      double d1 = squaredDistance(cameras.P1, H, u[0], u[1]);
      double d2 = squaredDistance(cameras.P2, H, u[3], u[4]);
      errors[i] = sqrt(0.5 * (d1 + d2));
    }
    if (inFront) {
      // Depth in camera P has the sign of sign(det(P(:, 1:3))) * (P * H)(3) * w.
      bool front1 = cameras.sign1 * projected(cameras.P1, 2, H) * w > 0;
      bool front2 = cameras.sign2 * projected(cameras.P2, 2, H) * w > 0;
      inFront[i] = finite && front1 && front2;
    }
  }
}
