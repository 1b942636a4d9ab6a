/*
 * Converts a homography between units by multiplying it on either side with closed-form
 * scale-and-shift matrices, so no matrix is inverted numerically.
 */
#include "homographynormalisation.h"

#include <Eigen/Dense>

namespace {

typedef Eigen::Matrix3d Matrix3;

// n = s (x - c): the map of pixels to normalised units in one image.
Matrix3 toUnits(double s, double cx, double cy) {
  Matrix3 T;
  T << s, 0, -s * cx, 0, s, -s * cy, 0, 0, 1;
  return T;
}

// The inverse, x = n / s + c, so s must be nonzero: s = 0.01, cx = 320 take n = 1 to 420.
Matrix3 fromUnits(double s, double cx, double cy) {
  Matrix3 T;
  T << 1 / s, 0, cx, 0, 1 / s, cy, 0, 0, 1;
  return T;
}

}  // namespace

void homographyToPixels(const Normalisation &T, const double *Hn, double *H) {
  // Matrix3 is column-major by Eigen's default, as H is, so the result lands directly in the
  // caller's array.
  Eigen::Map<Matrix3> h(H);
  h = fromUnits(T.s2, T.c2x, T.c2y) * Eigen::Map<const Matrix3>(Hn) * toUnits(T.s1, T.c1x, T.c1y);
  h.normalize();
}

void homographyToNormalised(const Normalisation &T, const double *H, double *Hn) {
  Eigen::Map<Matrix3> hn(Hn);
  hn = toUnits(T.s2, T.c2x, T.c2y) * Eigen::Map<const Matrix3>(H) * fromUnits(T.s1, T.c1x, T.c1y);
  hn.normalize();
}
