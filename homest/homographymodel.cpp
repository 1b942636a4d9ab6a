#include "homographymodel.h"

#include <math.h>

#include "fourpoint.h"
#include "homographynormalisation.h"
#include "homographyrows.h"
#include "transfererrors.h"

namespace {

// Three points of a sample nearer a line than this (the sine of the angle at the first, as
// the cross product over the two sides) leave H undetermined.
const double kCollinear = 1e-3;
// The cut of each reweighting, in threshold2: shrinking to the threshold, then once more at it
// (without that round, one graf scene with random matches added ends at an H 1 px off the
// known one).
const double kCuts[] = {9, 4, 1, 1};
const int kRounds = sizeof kCuts / sizeof kCuts[0];
// Columns one local optimisation reads (a random subset, the columns being shuffled): enough
// to find the basin, which the final refinement then takes over all the inliers.
const ptrdiff_t kColumns = 250;
const ptrdiff_t kMinFit = 5;  // correspondences a least-squares fit takes

// Twice the signed area of the triangle a, b, c; 0 where the three are collinear.
double signedArea(const double *a, const double *b, const double *c) {
  double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - a[0], vy = c[1] - a[1];
  double area = ux * vy - uy * vx;
  bool collinear =
      !(area * area > kCollinear * kCollinear * (ux * ux + uy * uy) * (vx * vx + vy * vy));
  return collinear ? 0 : area;
}

}  // namespace

HomographyModel::HomographyModel(const Correspondences &C, double threshold)
    : C_(C),
      threshold2_(threshold * threshold),
      sample_{{0}},
      Hn_{0},
      solved_(false),
      oriented_(false) {}

int HomographyModel::solve(const ptrdiff_t *chosen) {
  // (x, y, u, v): the image-2 point, (x, y, 1) ~ H (u, v, 1), from the image-1 point.
  double sample[4][4], one[4][2], two[4][2];
  for (int k = 0; k < 4; ++k) {
    const double *q = C_.normalised + 4 * chosen[k], n1[2] = {q[0], q[1]}, n2[2] = {q[2], q[3]};
    sample[k][0] = n2[0], sample[k][1] = n2[1], sample[k][2] = n1[0], sample[k][3] = n1[1];
    one[k][0] = n1[0], one[k][1] = n1[1], two[k][0] = n2[0], two[k][1] = n2[1];
  }
  // Each of the four triples must span a triangle in both images, and keep its orientation
  // from one to the other in the same way as the others: a plane's points seen from its one
  // side keep their order.
  static const int kTriples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
  int preserved = 0;
  for (const int *t : kTriples) {
    double a1 = signedArea(one[t[0]], one[t[1]], one[t[2]]);
    double a2 = signedArea(two[t[0]], two[t[1]], two[t[2]]);
    if (a1 == 0 || a2 == 0) return 0;
    preserved += (a1 > 0) == (a2 > 0);
  }
  oriented_ = preserved == 0 || preserved == 4;
  for (int k = 0; k < 4; ++k)
    for (int e = 0; e < 4; ++e) sample_[k][e] = sample[k][e];
  // A sample that fails the orientation check is solved only if it is scored (before a
  // model stands): most samples fail it where outliers abound.
  solved_ = false;
  if (oriented_ && !solveSample()) return 0;
  return 1;
}

bool HomographyModel::solveSample() const {
  const double *points[4] = {sample_[0], sample_[1], sample_[2], sample_[3]};
  solved_ = true;
  if (fourPointHomography(points, Hn_)) return true;
  for (double &h : Hn_) h = NAN;  // scores no inlier
  return false;
}

void HomographyModel::candidate(int, double H[9]) const {
  if (!solved_) solveSample();
  homographyToPixels(C_.T, Hn_, H);
}

Verification HomographyModel::verify(const double *H, ptrdiff_t start, double bound,
                                     const Sprt *sprt) const {
  const double *P = C_.pixels;
  auto errors = [H, P](ptrdiff_t first, int count, double *out) {
    transferErrors(H, P + 6 * first, count, out);
  };
  return scoreModel(errors, C_.count, start, threshold2_, bound, sprt);
}

bool HomographyModel::within(const double *H, ptrdiff_t column) const {
  double error;
  transferErrors(H, C_.pixels + 6 * column, 1, &error);
  return error < threshold2_;
}

// Rounds of the weighted least-squares fit (DLT) on the first columns, each on those whose
// transfer error under the previous round's H is within a cut shrinking to threshold2,
// weighted by Tukey's weight at the cut over the square of the mapped point's third
// coordinate: the algebraic residual of a correspondence is its transfer residual in
// normalised units times that coordinate, so the weighted fit approaches the least squares
// of the transfer error itself. false when no round made a fit.
bool HomographyModel::fit(const double *H, double *out) const {
  ptrdiff_t n = C_.count < kColumns ? C_.count : kColumns;
  double Hn[9];
  homographyToNormalised(C_.T, H, Hn);
  const double s2s2 = C_.T.s2 * C_.T.s2;
  bool fitted = false;
  for (int round = 0; round < kRounds; ++round) {
    // The test error < cut as d2 < cut (w s2)^2, without a division for the many outside it.
    const double cut = kCuts[round] * threshold2_, bound = cut * s2s2, scale = 1 / bound;
    IsotropicNormal sums;
    clearNormal(sums);
    ptrdiff_t used = 0;
    for (ptrdiff_t i = 0; i < n; ++i) {
      const double *q = C_.normalised + 4 * i;
      const double n1[2] = {q[0], q[1]}, n2[2] = {q[2], q[3]};
      double x = Hn[0] * n1[0] + Hn[3] * n1[1] + Hn[6];
      double y = Hn[1] * n1[0] + Hn[4] * n1[1] + Hn[7];
      double w = Hn[2] * n1[0] + Hn[5] * n1[1] + Hn[8];
      double dx = n2[0] * w - x, dy = n2[1] * w - y;
      double ww = w * w, d2 = dx * dx + dy * dy;
      if (!(d2 < bound * ww)) continue;
      double inverse = 1 / ww;
      double tukey = 1 - d2 * inverse * scale;  // 1 - error / cut, error in pixels squared
      double weight = tukey * tukey * inverse;
      addCorrespondence(sums, n2[0], n2[1], n1[0], n1[1], weight);
      ++used;
    }
    if (used < kMinFit) break;
    double normal[81];
    normalMatrix(sums, normal);
    // Not finite: the fit of the round before stands, and goes into out as any last fit does.
    if (!finiteNormal(normal)) break;
    homographyFromNormal(normal, Hn);
    fitted = true;
  }
  if (fitted) homographyToPixels(C_.T, Hn, out);
  return fitted;
}

void HomographyModel::optimise(Best &found) const {
  double optimised[9];
  if (fit(found.model, optimised))
    keepIfBetter(found, optimised, verify(optimised, 0, found.cost, nullptr));
}

// No second optimisation from an optimised model: the final refinement takes the best model
// to the minimum of its basin in any case, and one more fit cost as much as the first.
bool HomographyModel::reoptimise(const double *, double *) const { return false; }
