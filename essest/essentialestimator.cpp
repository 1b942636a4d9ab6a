#include "essentialestimator.h"

#include <math.h>

#include "calibration.h"
#include "correspondences.h"
#include "errorpass.h"
#include "essentialmodel.h"
#include "essentialrefinement.h"
#include "modelresult.h"
#include "noisescalefit.h"
#include "pose.h"
#include "random.h"
#include "sampsonerrors.h"
#include "scaleselection.h"
#include "search.h"

namespace {

const int kRefinementSteps = 10;
const int kRefinementRounds = 2;   // the inliers collected anew under the refined E
const ptrdiff_t kPoseVotes = 100;  // inliers the pose in front is chosen by

// The Sampson errors of F as the error passes take them.
struct SampsonErrorsOf {
  const double *F;
  void operator()(const double *U, int count, double *out) const {
    sampsonErrors(F, U, static_cast<ptrdiff_t>(count), out);
  }
};

// The K points in front of both cameras under the pose of the four that puts the most of the
// first kPoseVotes there, kept in order at the front of points; pose becomes that one. Random
// matches that pass the Sampson test (most often near an epipole in the image, where any pair
// roughly in line with it does) are mostly behind a camera, and a true correspondence is not.
ptrdiff_t keepInFront(double *points, ptrdiff_t K, Pose &pose) {
  poseInFront(points, K < kPoseVotes ? K : kPoseVotes, pose);
  ptrdiff_t kept = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    if (!inFront(pose, points + 4 * i)) continue;
    for (int k = 0; k < 4; ++k) points[4 * kept + k] = points[4 * i + k];
    ++kept;
  }
  return kept;
}

}  // namespace

size_t essentialScratchSize(ptrdiff_t N) {
  return 16 * static_cast<size_t>(N) + static_cast<size_t>(EssentialModel::kWorkSize) + 16;
}

EssentialStatus estimateEssential(const double *U, ptrdiff_t N, const double K1[9],
                                  const double K2[9], const EstimatorOptions &options,
                                  double *scratch, double E[9], unsigned char *inliers,
                                  EssentialReport &report) {
  report = EssentialReport{0, 0, 0, 0, NAN, 0, 0};
  // The scratch in parts: 6 doubles a column for the distinct finite correspondences in
  // random order, 4 for the duplicate table, the refinement's points and the errors, 4 for
  // the calibrated coordinates, 2 for the errors and weights of the fit at the noise scale,
  // and the local optimisation's own.
  double *P = scratch;
  double *work = scratch + 6 * N;
  double *calibrated = scratch + 10 * N;
  double *weighting = scratch + 14 * N;
  double *optimisation = scratch + 16 * N;
  RandomState random = seedRandom(options.seed);

  const double threshold2 = options.threshold * options.threshold;
  const ptrdiff_t least = EssentialModel::kMinInliers;
  ptrdiff_t finite;
  ptrdiff_t M = distinctCorrespondences(U, N, least, P, work, 4 * static_cast<size_t>(N), random,
                                        inliers, finite);
  if (finite < least) return kEssentialTooFewFinite;
  report.duplicates = static_cast<int>(finite - M);
  if (M < least) return kEssentialNoModel;
  // The samples and the fits take calibrated points, in place of the pixels' normalisation.
  const Calibration cal{cameraOf(K1), cameraOf(K2)};
  calibrateColumns(cal, P, M, calibrated);
  const Correspondences C{P, calibrated, M, Normalisation{0, 0, 1, 0, 0, 1}};
  EssentialModel model(C, cal, options.threshold, options.seed, optimisation);
  SearchOptions search{threshold2, options.confidence, options.maxSamples};
  SearchReport counts{0, 0, 0, 0, 0, 0};
  Best best;
  robustSearch(model, search, random, best, counts);
  if (best.inliers >= least)
    selectAtNoiseScale(C, cal, options.threshold, options.seed, options.maxSamples, optimisation,
                       work, random, best, counts);
  report.samples = counts.samples;
  report.models = counts.models;
  report.localOptimisations = counts.localOptimisations;
  report.rejectedSamples = counts.rejectedSamples;
  if (best.inliers < least) return kEssentialNoModel;

  // The fit over all the inliers in front of both cameras, which are collected anew under the
  // refined E; then at their noise scale where their residuals show false inliers inside the
  // threshold pulling the fit.
  double Ec[9];
  pixelsToEssential(cal, best.model, Ec);
  Pose pose;
  if (poseOfEssential(Ec, pose)) {
    const PixelGradients G = pixelGradientsOf(cal);
    essentialOfPose(pose, Ec);
    for (int round = 0; round < kRefinementRounds; ++round) {
      ptrdiff_t K = collectCalibratedInliers(C, G, Ec, threshold2, C.count, work);
      if (K < least) break;
      K = keepInFront(work, K, pose);
      if (K < least) break;
      Pose refined = pose;
      refineEssential(work, nullptr, K, G, kRefinementSteps, refined);
      pose = refined;
      essentialOfPose(pose, Ec);
    }
    ptrdiff_t K = collectCalibratedInliers(C, G, Ec, threshold2, C.count, work);
    if (K >= least) K = keepInFront(work, K, pose);
    if (K >= least && heavierTailThanGaussian(work, K, G, threshold2, pose, weighting)) {
      refitAtNoiseScale(work, K, G, threshold2, kRefinementSteps, weighting, pose);
      essentialOfPose(pose, Ec);
    }
  }
  if (!projectEssential(Ec)) return kEssentialNoModel;
  fixSign(Ec);
  for (int e = 0; e < 9; ++e) E[e] = Ec[e];

  // The final inlier set on U itself, by the Sampson error in pixels that epierr gives.
  double F[9];
  essentialToPixels(cal, E, F);
  ptrdiff_t count = markInliers(SampsonErrorsOf{F}, U, N, threshold2, inliers, work);
  report.inliers = static_cast<int>(count);
  if (count < least) return kEssentialNoModel;
  report.medianError = medianOfRoots(work, count);
  return kEssentialFound;
}
