#include "estimator.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>

#include "correspondences.h"
#include "errorpass.h"
#include "fundamentalmodel.h"
#include "homographyfit.h"
#include "matrix3map.h"
#include "modelresult.h"
#include "normalisation.h"
#include "random.h"
#include "rank2refinement.h"
#include "robustscale.h"
#include "sampsonerrors.h"
#include "search.h"

namespace {

const int kRefinementSteps = 10;
const double kRefinementBand = 4;  // in threshold2: the correspondences the refinement sees

// F is not determined when one homography explains more than this share of its inliers.
// Well below 1, for the inliers a homography cannot explain at a 2-dof error and the
// outliers that an F free to turn about the epipole collects; well above the 80 % of the
// inliers on one plane with which the points off it still determine F.
const double kDeterminedRatio = 0.9;
const ptrdiff_t kHomographyLimit = 200;  // inliers the homography's samples are scored on

// The Sampson errors of F as the error passes take them.
struct SampsonErrorsOf {
  const double *F;
  void operator()(const double *U, int count, double *out) const {
    sampsonErrors(F, U, count, out);
  }
};

// The correspondences of C within threshold2 of F, normalised (n1x, n1y, n2x, n2y); only
// the first of them (in C's random order) once `limit` are found.
ptrdiff_t collectInliers(const Correspondences &C, const double *F, double threshold2,
                         double *points, ptrdiff_t limit = PTRDIFF_MAX) {
  const ptrdiff_t kStretch = 256;
  const ptrdiff_t M = C.count;
  ptrdiff_t K = 0;
  for (ptrdiff_t first = 0; first < M && K < limit; first += kStretch) {
    const double *Q = C.normalised + 4 * first;
    // Each correspondence is written at the next place and counted only if it is an inlier:
    // no branch on the test, whose outcomes come in random order.
    forEachError(SampsonErrorsOf{F}, C.pixels + 6 * first, std::min(kStretch, M - first),
                 [&](ptrdiff_t i, double error) {
                   if (K >= limit) return;
                   const double *q = Q + 4 * i;
                   double *p = points + 4 * K;
                   p[0] = q[0], p[1] = q[1], p[2] = q[2], p[3] = q[3];
                   K += error < threshold2;
                 });
  }
  return K;
}

// Whether F's distinct inliers determine it: the homography that explains the most of a
// sample of them, if one explains half or more, counted on all of them.
void checkDetermined(const Correspondences &C, const double *F, double threshold2,
                     RandomState &random, double *work, EstimatorReport &report) {
  double H[9];
  ptrdiff_t n = collectInliers(C, F, threshold2, work, kHomographyLimit);
  if (!dominantHomography(work, n, C.T, threshold2, random, H)) return;
  ptrdiff_t K = collectInliers(C, F, threshold2, work);
  ptrdiff_t planar = homographyInliers(H, work, K, C.T, threshold2);
  report.homographyInliers = static_cast<int>(planar);
  report.determined = !(static_cast<double>(planar) > kDeterminedRatio * static_cast<double>(K));
}

}  // namespace

// 6 + 4 + 4 doubles a column, then the indices (whole doubles of them).
size_t estimatorScratchSize(ptrdiff_t N) {
  size_t n = static_cast<size_t>(N);
  return 14 * n + 16 + (n * sizeof(ptrdiff_t) + sizeof(double) - 1) / sizeof(double);
}

EstimatorStatus estimateFundamental(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double F[9], unsigned char *inliers,
                                    EstimatorReport &report) {
  report = EstimatorReport{0, 0, 0, 0, 0, NAN, 0, 0, 0, 0, true};
  // The scratch in typed parts: 6 doubles a column for the distinct finite correspondences
  // in random order; 4 for the duplicate table, the inliers and the final errors; 4 for the
  // normalised correspondences; and an index a column for those off a plane.
  double *P = scratch;
  double *work = scratch + 6 * N;
  double *normalised = scratch + 10 * N;
  ptrdiff_t *offPlane = reinterpret_cast<ptrdiff_t *>(scratch + 14 * N + 16);
  RandomState random = seedRandom(options.seed);

  const double threshold2 = options.threshold * options.threshold;
  ptrdiff_t finite;
  Correspondences C;
  ptrdiff_t M = prepareCorrespondences(U, N, 8, P, normalised, work, 4 * static_cast<size_t>(N),
                                       random, inliers, finite, C);
  if (finite < 8) return kTooFewFinite;
  report.duplicates = static_cast<int>(finite - M);
  if (M < 8) return kNoModel;
  FundamentalModel model(C, options.threshold, offPlane);
  SearchOptions search{threshold2, options.confidence, options.maxSamples};
  SearchReport counts{0, 0, 0, 0, 0, 0};
  Best best;
  robustSearch(model, search, random, best, counts);
  report.samples = counts.samples;
  report.models = counts.models;
  report.localOptimisations = counts.localOptimisations;
  report.degenerateSamples = counts.degenerateSamples;
  report.rejectedSamples = counts.rejectedSamples;
  report.unorientedSamples = counts.unorientedSamples;
  if (best.inliers < 8) return kNoModel;

  // Rank-2 refinement over the inliers, among the correspondences within a wider band so
  // that the inlier set may change as F moves; then at the inliers' own noise scale.
  ptrdiff_t K = collectInliers(C, best.model, kRefinementBand * threshold2, work);
  refineRank2(work, K, C.T, threshold2, kRefinementSteps, best.model);
  refineAtNoiseScale(work, K, C.count - K, C.T, threshold2, kRefinementSteps, best.model);

  // The final inlier set on U itself, with the errors epierr gives.
  fixSign(best.model);
  Matrix3Map{F} = ConstMatrix3Map{best.model};
  checkDetermined(C, F, threshold2, random, work, report);
  ptrdiff_t count = markInliers(SampsonErrorsOf{F}, U, N, threshold2, inliers, work);
  report.inliers = static_cast<int>(count);
  if (count < 8) return kNoModel;
  report.medianError = medianOfRoots(work, count);
  return kEstimateFound;
}
