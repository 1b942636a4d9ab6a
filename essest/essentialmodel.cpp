#include "essentialmodel.h"

#include "essentialrefinement.h"
#include "pose.h"
#include "sampsonerrors.h"

namespace {

const double kCuts[] = {4, 2, 1};  // the cut of each reweighting, in threshold2
const int kStepsPerCut = 2;        // Levenberg-Marquardt steps at each cut
const ptrdiff_t kMinFit = 6;       // correspondences a fit of five parameters takes

}  // namespace

EssentialModel::EssentialModel(const Correspondences &C, const Calibration &cal, double threshold,
                               double *work)
    : C_(C),
      cal_(cal),
      G_(pixelGradientsOf(cal)),
      threshold2_(threshold * threshold),
      work_(work),
      E_{{0}} {}

int EssentialModel::solve(const ptrdiff_t *chosen) {
  double x1[5][2], x2[5][2];
  for (int k = 0; k < 5; ++k) {
    const double *q = C_.normalised + 4 * chosen[k];
    x1[k][0] = q[0], x1[k][1] = q[1], x2[k][0] = q[2], x2[k][1] = q[3];
  }
  return fivePointEssential(x1, x2, E_);
}

Verification EssentialModel::verify(const double *F, ptrdiff_t start, double bound,
                                    const Sprt *sprt) const {
  const double *P = C_.pixels;
  auto errors = [F, P](ptrdiff_t first, int count, double *out) {
    sampsonErrors(F, P + 6 * first, count, out);
  };
  return scoreModel(errors, C_.count, start, threshold2_, bound, sprt);
}

bool EssentialModel::within(const double *F, ptrdiff_t column) const {
  double error;
  sampsonErrors(F, C_.pixels + 6 * column, 1, &error);
  return error < threshold2_;
}

// Rounds of Levenberg-Marquardt on the pose of F's essential matrix, each on the first
// columns within a cut shrinking to threshold2 under the previous round's E, weighted by
// Tukey's weight at the cut. false when no round had enough correspondences.
bool EssentialModel::fit(const double *F, double *out) const {
  double E[9];
  pixelsToEssential(cal_, F, E);
  Pose pose;
  if (!poseOfEssential(E, pose)) return false;
  essentialOfPose(pose, E);
  ptrdiff_t n = C_.count < kColumns ? C_.count : kColumns;
  double *points = work_, *weights = work_ + 4 * n;
  bool fitted = false;
  for (double cut : kCuts) {
    const double limit = cut * threshold2_;
    ptrdiff_t used = 0;
    for (ptrdiff_t i = 0; i < n; ++i) {
      const double *x = C_.normalised + 4 * i;
      double error = sampsonPixels(G_, E, x);
      if (!(error < limit)) continue;
      double tukey = 1 - error / limit;
      for (int k = 0; k < 4; ++k) points[4 * used + k] = x[k];
      weights[used++] = tukey * tukey;
    }
    if (used < kMinFit) break;
    refineEssential(points, weights, used, G_, kStepsPerCut, pose);
    essentialOfPose(pose, E);
    fitted = true;
  }
  if (fitted) essentialToPixels(cal_, E, out);
  return fitted;
}

void EssentialModel::optimise(Best &found) const {
  double optimised[9];
  if (fit(found.model, optimised))
    keepIfBetter(found, optimised, verify(optimised, 0, found.cost, nullptr));
}

bool EssentialModel::reoptimise(const double *F, double *out) const { return fit(F, out); }
