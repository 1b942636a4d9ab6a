#include "essentialmodel.h"

#include <math.h>

#include "essentialrefinement.h"
#include "sampsonerrors.h"

namespace {

const double kCuts[] = {4, 2, 1};  // the cut of each reweighting, in threshold2
const int kStepsPerCut = 2;        // Levenberg-Marquardt steps at each cut
const ptrdiff_t kMinFit = 6;       // correspondences a fit of five parameters takes
const int kInnerSamples = 10;      // samples of the inliers one local optimisation fits
const ptrdiff_t kInnerSize = 30;   // correspondences of such a sample, at most half the inliers
const int kInnerSteps = 4;         // Levenberg-Marquardt steps on a sample
const double kNearlyAll = 0.95;    // a share of inliers that leaves no false ones to sample out
const int kMirrorRotationSteps = 3, kMirrorSteps = 10;  // the rotation alone, then the pose
const ptrdiff_t kMirrorColumns = 200;                   // columns the mirrored pose is fitted to
const double kMirrorCos = 0.966;    // cos 15 degrees: a mirrored t closer to +-t is not tried
const double kMirrorParallax = 16;  // in thresholds: a median parallax above it is not tried

}  // namespace

EssentialModel::EssentialModel(const Correspondences &C, const Calibration &cal, double threshold,
                               uint32_t seed, double *work)
    : C_(C),
      cal_(cal),
      G_(pixelGradientsOf(cal)),
      threshold2_(threshold * threshold),
      work_(work),
      inliers_(work + 5 * kColumns),
      inner_(seedRandom(seed ^ 0x2545F491u)),
      E_{{0}} {}

int EssentialModel::solve(const ptrdiff_t *chosen) {
  double x1[5][2], x2[5][2];
  for (int k = 0; k < 5; ++k) {
    const double *q = C_.normalised + 4 * chosen[k];
    x1[k][0] = q[0], x1[k][1] = q[1], x2[k][0] = q[2], x2[k][1] = q[3];
  }
  return fivePointEssential(x1, x2, E_);
}

// The score on the first n columns alone.
Verification EssentialModel::verifyFirst(const double *F, ptrdiff_t n, double bound) const {
  const double *P = C_.pixels;
  auto errors = [F, P](ptrdiff_t first, int count, double *out) {
    sampsonErrors(F, P + 6 * first, count, out);
  };
  return scoreModel(errors, n, 0, threshold2_, bound, nullptr);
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

bool EssentialModel::poseOf(const double *F, Pose &pose) const {
  double E[9];
  pixelsToEssential(cal_, F, E);
  return poseOfEssential(E, pose);
}

// The pose's model in place of found's when it scores lower.
bool EssentialModel::keepPose(const Pose &pose, Best &found) const {
  double E[9], F[9];
  essentialOfPose(pose, E);
  essentialToPixels(cal_, E, F);
  return keepIfBetter(found, F, verify(F, 0, found.cost, nullptr));
}

// The reweighted fit from found's model in its place when it scores lower.
void EssentialModel::keepFit(Best &found) const {
  double fitted[9];
  if (fit(found.model, fitted)) keepIfBetter(found, fitted, verify(fitted, 0, found.cost, nullptr));
}

ptrdiff_t collectCalibratedInliers(const Correspondences &C, const PixelGradients &G,
                                   const double E[9], double threshold2, ptrdiff_t n,
                                   double *points) {
  ptrdiff_t K = 0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    const double *x = C.normalised + 4 * i;
    if (!(sampsonPixels(G, E, x) < threshold2)) continue;
    double *p = points + 4 * K++;
    for (int k = 0; k < 4; ++k) p[k] = x[k];
  }
  return K;
}

// The calibrated coordinates of the columns within the threshold of pose among the first n
// into inliers_.
ptrdiff_t EssentialModel::collectInliers(const Pose &pose, ptrdiff_t n) const {
  double E[9];
  essentialOfPose(pose, E);
  return collectCalibratedInliers(C_, G_, E, threshold2_, n, inliers_);
}

// Fits from found's pose to random samples of its inliers, each kept when it scores lower, and
// the last one kept refitted to all: a few false inliers (random matches near an epipole in the
// image, which fit any epipole close by) can hold the fit to all the inliers in a basin of
// their own, which a sample without them leaves. Not where nearly every column is an inlier.
void EssentialModel::sampleInliers(Best &found) {
  const ptrdiff_t n = C_.count < kColumns ? C_.count : kColumns;
  ptrdiff_t K = -1;      // the inliers of found, collected when found changes
  double firstCost = 0;  // found's cost on the first n columns, which samples are scored on
  bool kept = false;
  for (int s = 0; s < kInnerSamples; ++s) {
    Pose pose;
    if (!poseOf(found.model, pose)) break;
    if (K < 0) {
      K = collectInliers(pose, n);
      firstCost = verifyFirst(found.model, n, INFINITY).cost;
    }
    const ptrdiff_t size = K / 2 < kInnerSize ? K / 2 : kInnerSize;
    if (size < kMinFit || K > kNearlyAll * static_cast<double>(n)) break;
    for (ptrdiff_t k = 0; k < size; ++k) {  // the sample: a partial shuffle of the inliers
      double *a = inliers_ + 4 * k, *b = inliers_ + 4 * (k + randomBelow(inner_, K - k));
      for (int c = 0; c < 4; ++c) {
        double swap = a[c];
        a[c] = b[c], b[c] = swap;
      }
    }
    refineEssential(inliers_, nullptr, size, G_, kInnerSteps, pose);
    double E[9], F[9];
    essentialOfPose(pose, E);
    essentialToPixels(cal_, E, F);
    if (!(verifyFirst(F, n, firstCost).cost < firstCost)) continue;
    if (!keepIfBetter(found, F, verify(F, 0, found.cost, nullptr))) continue;
    kept = true;
    K = -1;
  }
  if (kept) keepFit(found);  // once, from the last sample kept
}

// The other pose of the small-baseline ambiguity, fitted from found's: t with its two
// components across camera 2's axis negated, the epipole reflected through the principal
// point. With the epipole far outside the image, the epipolar lines of both are nearly
// parallel, and a rotation about an axis across t makes up most of the difference; the
// rotation is fitted to found's inliers first, then the whole pose.
void EssentialModel::tryMirrored(Best &found) const {
  Pose pose;
  if (!poseOf(found.model, pose)) return;
  // Along camera 2's axis or across it, t mirrored is t or -t: the same essential matrix.
  if (fabs(2 * pose.t[2] * pose.t[2] - 1) > kMirrorCos) return;
  const ptrdiff_t K = collectInliers(pose, C_.count < kMirrorColumns ? C_.count : kMirrorColumns);
  if (K < kMinFit) return;
  // The mirrored pose fits the data only where a rotation makes up nearly all of the
  // translation's flow, which needs a parallax of a few pixels: far above the threshold, the
  // two flows differ by about the parallax wherever the depths differ.
  const double pixels = 1 / G_.a2;
  if (medianParallax(pose, inliers_, K, work_) * pixels > kMirrorParallax * sqrt(threshold2_))
    return;
  // found's pose brought to its own minimum first: mirrored from a pose short of it, the fit
  // may not reach the other basin.
  refineEssential(inliers_, nullptr, K, G_, kMirrorSteps, pose);
  keepPose(pose, found);
  pose.t[0] = -pose.t[0], pose.t[1] = -pose.t[1];
  refineEssential(inliers_, nullptr, K, G_, kMirrorRotationSteps, pose, true);
  refineEssential(inliers_, nullptr, K, G_, kMirrorSteps, pose);
  if (keepPose(pose, found)) keepFit(found);
}

// The fit from found, then from samples of its inliers and from the mirrored pose.
void EssentialModel::optimise(Best &found) {
  keepFit(found);
  sampleInliers(found);
  tryMirrored(found);
}

bool EssentialModel::reoptimise(const double *F, double *out) const { return fit(F, out); }
