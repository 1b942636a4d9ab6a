#include "homographyestimator.h"

#include <math.h>

#include "correspondences.h"
#include "errorpass.h"
#include "homographymodel.h"
#include "homographyrefinement.h"
#include "modelresult.h"
#include "normalisation.h"
#include "random.h"
#include "search.h"
#include "transfererrors.h"

namespace {

const int kRefinementSteps = 10;
const double kRefinementBand = 4;  // in threshold2: the correspondences the refinement sees

// The transfer errors of H as the error passes take them.
struct TransferErrorsOf {
  const double *H;
  void operator()(const double *U, int count, double *out) const {
    transferErrors(H, U, count, out);
  }
};

// The correspondences of C within band2 of H by transfer error, normalised and ordered for
// the refinement: (x2, y2, x1, y1).
ptrdiff_t collectNear(const Correspondences &C, const double *H, double band2, double *points) {
  ptrdiff_t K = 0;
  forEachError(TransferErrorsOf{H}, C.pixels, C.count, [&](ptrdiff_t i, double error) {
    if (!(error < band2)) return;
    const double *q = C.normalised + 4 * i;
    double *p = points + 4 * K++;
    p[0] = q[2], p[1] = q[3], p[2] = q[0], p[3] = q[1];
  });
  return K;
}

}  // namespace

size_t homographyScratchSize(ptrdiff_t N) { return 14 * static_cast<size_t>(N) + 16; }

HomographyStatus estimateHomography(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double H[9], unsigned char *inliers,
                                    HomographyReport &report) {
  report = HomographyReport{0, 0, 0, 0, NAN, 0, 0, 0};
  // The scratch in parts: 6 doubles a column for the distinct finite correspondences in
  // random order, 4 for the duplicate table, the refinement's points and the errors, 4 for
  // the normalised correspondences.
  double *P = scratch;
  double *work = scratch + 6 * N;
  double *normalised = scratch + 10 * N;
  RandomState random = seedRandom(options.seed);

  const double threshold2 = options.threshold * options.threshold;
  const ptrdiff_t least = HomographyModel::kMinInliers;
  ptrdiff_t finite;
  Correspondences C;
  ptrdiff_t M = prepareCorrespondences(U, N, least, P, normalised, work, 4 * static_cast<size_t>(N),
                                       random, inliers, finite, C);
  if (finite < least) return kHomographyTooFewFinite;
  report.duplicates = static_cast<int>(finite - M);
  if (M < least) return kHomographyNoModel;
  HomographyModel model(C, options.threshold);
  SearchOptions search{threshold2, options.confidence, options.maxSamples};
  SearchReport counts{0, 0, 0, 0, 0, 0};
  Best best;
  robustSearch(model, search, random, best, counts);
  report.samples = counts.samples;
  report.models = counts.models;
  report.localOptimisations = counts.localOptimisations;
  report.rejectedSamples = counts.rejectedSamples;
  report.unorientedSamples = counts.unorientedSamples;
  if (best.inliers < least) return kHomographyNoModel;

  // The Sampson fit over the inliers, among the correspondences within a wider band so that
  // the inlier set may change as H moves.
  ptrdiff_t K = collectNear(C, best.model, kRefinementBand * threshold2, work);
  refineHomography(work, K, C.T, threshold2, kRefinementSteps, best.model);

  // The final inlier set on U itself, by the transfer error a user checks.
  fixSign(best.model);
  for (int e = 0; e < 9; ++e) H[e] = best.model[e];
  ptrdiff_t count = markInliers(TransferErrorsOf{H}, U, N, threshold2, inliers, work);
  report.inliers = static_cast<int>(count);
  if (count < least) return kHomographyNoModel;
  report.medianError = medianOfRoots(work, count);
  return kHomographyFound;
}
