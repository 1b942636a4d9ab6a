#include "degeneracy.h"

#include <math.h>

#include <Eigen/Dense>

#include "homographyrows.h"
#include "matrix3.h"
#include "matrix3map.h"
#include "verification.h"

namespace {

// The epipole e1 in image 1 (e1' * F = 0): the longest cross product of two columns of F.
// The first is taken whatever its length, so that e is set even when F is not finite.
void leftEpipole(const double *F, double *e) {
  cross3(F, F + 3, e);
  double best = dot3(e, e);
  for (int a = 1; a < 3; ++a) {
    double c[3];
    cross3(F + 3 * a, F + 3 * ((a + 1) % 3), c);
    double n = dot3(c, c);
    if (n > best) best = n, e[0] = c[0], e[1] = c[1], e[2] = c[2];
  }
}

// [e]x * X for a 3-by-3 X, column by column.
void crossMatrixTimes(const double *e, const double *X, double *Y) {
  for (int c = 0; c < 3; ++c) cross3(e, X + 3 * c, Y + 3 * c);
}

// Squared distance in image 1 between n1 and H * n2.
double transferError2(const double *H, const double *n1, const double *n2) {
  double h[3];
  apply3(H, n2, h);
  double dx = h[0] / h[2] - n1[0], dy = h[1] / h[2] - n1[1];
  return dx * dx + dy * dy;
}

// The homography compatible with F through three correspondences:
// H = A - e1 * (inv(M) * b)', A = [e1]x F, M's rows n2_i', b_i the component along
// n1_i x e1 of n1_i x (A n2_i), over |n1_i x e1|^2.
bool compatibleHomography(const double *Fn, const double *e1, const double (*n1)[3],
                          const double (*n2)[3], const int *triplet, double *H) {
  double A[9];
  crossMatrixTimes(e1, Fn, A);
  Eigen::Matrix3d M;
  Eigen::Vector3d b;
  for (int i = 0; i < 3; ++i) {
    const double *p = n1[triplet[i]], *q = n2[triplet[i]];
    double Aq[3], pAq[3], pe[3];
    apply3(A, q, Aq);
    cross3(p, Aq, pAq);
    cross3(p, e1, pe);
    double pe2 = dot3(pe, pe);
    if (!(pe2 > 0)) return false;
    b(i) = dot3(pAq, pe) / pe2;
    M.row(i) = Eigen::Map<const Eigen::RowVector3d>(q);
  }
  // M's inverse by cofactors; a determinant this small means n2's of the triplet are nearly
  // dependent, and so no homography is fitted.
  Eigen::Matrix3d inverse;
  double determinant;
  bool invertible;
  M.computeInverseAndDetWithCheck(inverse, determinant, invertible, 1e-14);
  if (!invertible) return false;
  Eigen::Map<Eigen::Matrix3d> h(H);
  h = Eigen::Map<const Eigen::Matrix3d>(A) -
      Eigen::Map<const Eigen::Vector3d>(e1) * (inverse * b).transpose();
  return true;
}

// The least-squares homography (n1 ~ H n2) of the correspondences of P within the tolerance
// of H, from the two rows of n1 x (H n2) = 0 per correspondence; H is replaced when the fit
// has at least eight of them.
void refitHomography(const double *Q, ptrdiff_t M, double tolerance2, double *H) {
  double normal[81] = {0};
  ptrdiff_t used = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    const double *q = Q + 4 * i;
    double n1[3] = {q[0], q[1], 1}, n2[3] = {q[2], q[3], 1};
    if (!(transferError2(H, n1, n2) < tolerance2)) continue;
    addHomographyRows(normal, n1[0], n1[1], n2[0], n2[1]);
    ++used;
  }
  if (used >= 8) homographyFromNormal(normal, H);
}

}  // namespace

bool planeDegenerate(const double *U7, const double *Fn, double tolerance, double H[9]) {
  static const int kTriplets[5][3] = {{0, 1, 2}, {3, 4, 5}, {0, 1, 6}, {3, 4, 6}, {2, 5, 6}};
  double n1[7][3], n2[7][3];
  for (int i = 0; i < 7; ++i) {
    n1[i][0] = U7[6 * i], n1[i][1] = U7[6 * i + 1], n1[i][2] = 1;
    n2[i][0] = U7[6 * i + 3], n2[i][1] = U7[6 * i + 4], n2[i][2] = 1;
  }
  double e1[3];
  leftEpipole(Fn, e1);
  double tolerance2 = tolerance * tolerance;
  for (const int *triplet : kTriplets) {
    double candidate[9];
    if (!compatibleHomography(Fn, e1, n1, n2, triplet, candidate)) continue;
    int onPlane = 0;
    for (int i = 0; i < 7; ++i) onPlane += transferError2(candidate, n1[i], n2[i]) < tolerance2;
    if (onPlane >= 5) {
      Matrix3Map{H} = ConstMatrix3Map{candidate};
      return true;
    }
  }
  return false;
}

bool planeAndParallax(const Correspondences &C, ptrdiff_t M, const double *H, double tolerance,
                      double threshold2, int pairs, RandomState &random, ptrdiff_t *offPlane,
                      double *F, Verification *scored) {
  // The plane's homography from all its correspondences, not only the sample's three.
  double tolerance2 = tolerance * tolerance;
  double plane[9];
  Matrix3Map{plane} = ConstMatrix3Map{H};
  // The sample's H may be rough: a wider band first, so that the plane is found whole.
  const double kWidening[] = {9, 4, 1};
  const double *P = C.pixels, *Q = C.normalised;
  const Normalisation &T = C.T;
  for (double widening : kWidening) refitHomography(Q, M, widening * tolerance2, plane);
  H = plane;
  // The correspondences off the plane, by index into P.
  ptrdiff_t off = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    const double *q = Q + 4 * i;
    double n1[3] = {q[0], q[1], 1}, n2[3] = {q[2], q[3], 1};
    if (!(transferError2(H, n1, n2) < tolerance2)) offPlane[off++] = i;
  }
  if (off < 2) return false;

  double bestCost = INFINITY;
  for (int k = 0; k < pairs; ++k) {
    ptrdiff_t a = randomBelow(random, off), b = randomBelow(random, off - 1);
    if (b >= a) ++b;
    double lines[2][3];
    for (int j = 0; j < 2; ++j) {
      const double *q = Q + 4 * offPlane[j == 0 ? a : b];
      double n1[3] = {q[0], q[1], 1}, n2[3] = {q[2], q[3], 1}, h[3];
      apply3(H, n2, h);
      cross3(n1, h, lines[j]);
    }
    double e1[3], Fn[9], Fp[9];
    cross3(lines[0], lines[1], e1);
    crossMatrixTimes(e1, H, Fn);
    toPixels(T, Fn, Fp);
    if (!normaliseFrobenius(Fp)) continue;
    Verification v = verifyModel(Fp, P, M, 0, threshold2, bestCost, nullptr);
    if (v.complete && v.cost < bestCost) {
      bestCost = v.cost;
      Matrix3Map{F} = ConstMatrix3Map{Fp};
      if (scored) *scored = v;
    }
  }
  return bestCost < INFINITY;
}
