#include "homographyestimator.h"

#include <math.h>

#include "correspondences.h"
#include "duplicates.h"
#include "homographymodel.h"
#include "homographyrefinement.h"
#include "modelresult.h"
#include "normalisation.h"
#include "random.h"
#include "search.h"
#include "transfererrors.h"

namespace {

const ptrdiff_t kNormalisationLimit = 500;  // columns of P the normalisation reads
const int kRefinementSteps = 10;
const double kRefinementBand = 4;  // in threshold2: the correspondences the refinement sees

// The correspondences of P within band2 of H by transfer error, as normalised
// (x2, y2, x1, y1).
ptrdiff_t collectNear(const double *P, ptrdiff_t M, const Normalisation &T, const double *H,
                      double band2, double *points) {
  const int kBlock = 64;
  double errors[kBlock];
  ptrdiff_t K = 0;
  for (ptrdiff_t i = 0; i < M; i += kBlock) {
    int count = static_cast<int>(M - i < kBlock ? M - i : kBlock);
    transferErrors(H, P + 6 * i, count, errors);
    for (int k = 0; k < count; ++k) {
      if (!(errors[k] < band2)) continue;
      double n1[3], n2[3], *p = points + 4 * K++;
      normalisePoints(T, P + 6 * (i + k), n1, n2);
      p[0] = n2[0], p[1] = n2[1], p[2] = n1[0], p[3] = n1[1];
    }
  }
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

  ptrdiff_t M = copyFiniteColumns(U, N, P, inliers);
  if (M < HomographyModel::kMinInliers) return kHomographyTooFewFinite;
  ptrdiff_t distinct = removeDuplicates(P, M, work, 4 * static_cast<size_t>(N));
  report.duplicates = static_cast<int>(M - distinct);
  M = distinct;
  if (M < HomographyModel::kMinInliers) return kHomographyNoModel;
  shuffleColumns(P, M, random);

  const Normalisation T = robustNormalisation(P, M, kNormalisationLimit, work);
  const double threshold2 = options.threshold * options.threshold;
  normaliseColumns(P, M, T, normalised);
  const Correspondences C{P, normalised, M, T};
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
  if (best.inliers < HomographyModel::kMinInliers) return kHomographyNoModel;

  // The Sampson fit over the inliers, among the correspondences within a wider band so that
  // the inlier set may change as H moves.
  ptrdiff_t K = collectNear(P, M, T, best.model, kRefinementBand * threshold2, work);
  refineHomography(work, K, T, threshold2, kRefinementSteps, best.model);

  // The final inlier set on U itself, by the transfer error a user checks.
  fixSign(best.model);
  for (int e = 0; e < 9; ++e) H[e] = best.model[e];
  ptrdiff_t count = 0;
  const int kBlock = 64;
  double errors[kBlock];
  for (ptrdiff_t i = 0; i < N; i += kBlock) {
    int n = static_cast<int>(N - i < kBlock ? N - i : kBlock);
    transferErrors(H, U + 6 * i, n, errors);
    for (int k = 0; k < n; ++k) {
      bool in = errors[k] < threshold2 && finiteColumn(U + 6 * (i + k));
      inliers[i + k] = in;
      work[count] = errors[k];
      count += in;
    }
  }
  report.inliers = static_cast<int>(count);
  if (count < HomographyModel::kMinInliers) return kHomographyNoModel;
  report.medianError = medianOfRoots(work, count);
  return kHomographyFound;
}
