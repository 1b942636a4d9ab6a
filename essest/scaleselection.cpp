#include "scaleselection.h"

#include <math.h>

#include "essentialmodel.h"
#include "noisescalefit.h"
#include "sampsonerrors.h"

namespace {

const double kScaleCut = 3;   // the sharper threshold, in deviations
const double kSharper = 0.8;  // that threshold below this share of the caller's, or no selection
const int kRounds = 2;        // selections, each from the deviation of the one before
const int kSamples = 20;      // minimal samples of the inliers a selection draws

// The squared deviation of F's inliers within threshold2 among the M pixel columns of P,
// their indices into inliers (M of them) and their count into K; errors: M doubles.
double inlierDeviation2(const double *P, ptrdiff_t M, const double *F, double threshold2,
                        double *errors, ptrdiff_t *inliers, ptrdiff_t &K) {
  sampsonErrors(F, P, M, errors);
  K = 0;
  for (ptrdiff_t i = 0; i < M; ++i) {
    if (!(errors[i] < threshold2)) continue;
    errors[K] = errors[i];
    inliers[K++] = i;
  }
  return K > 0 ? squaredDeviationOf(errors, K) : 0;
}

}  // namespace

void selectAtNoiseScale(const Correspondences &C, const Calibration &cal, double threshold,
                        uint32_t seed, int maxSamples, double *modelWork, double *work,
                        RandomState &random, Best &best, SearchReport &report) {
  const double threshold2 = threshold * threshold;
  double *errors = work;
  ptrdiff_t *inliers = reinterpret_cast<ptrdiff_t *>(work + C.count);
  const EssentialModel wide(C, cal, threshold, seed, modelWork);
  for (int round = 0; round < kRounds; ++round) {
    ptrdiff_t K;
    const double sigma2 =
        inlierDeviation2(C.pixels, C.count, best.model, threshold2, errors, inliers, K);
    const double sharp2 = kScaleCut * kScaleCut * sigma2;
    if (!(sharp2 > 0) || !(sharp2 < kSharper * kSharper * threshold2)) return;
    if (K < EssentialModel::kSampleSize) return;
    EssentialModel sharp(C, cal, sqrt(sharp2), seed, modelWork);
    Best found;
    for (int e = 0; e < 9; ++e) found.model[e] = best.model[e];
    Verification start = sharp.verify(best.model, 0, INFINITY, nullptr);
    found.cost = start.cost, found.inliers = start.inliers;
    bool moved = false;
    for (int s = 0; s < kSamples && report.samples < maxSamples; ++s) {
      ptrdiff_t drawn[EssentialModel::kSampleSize], chosen[EssentialModel::kSampleSize];
      drawDistinct(random, K, EssentialModel::kSampleSize, drawn);
      for (int k = 0; k < EssentialModel::kSampleSize; ++k) chosen[k] = inliers[drawn[k]];
      ++report.samples;
      const int n = sharp.solve(chosen);
      for (int c = 0; c < n; ++c) {
        double F[9];
        sharp.candidate(c, F);
        ++report.models;
        moved = keepIfBetter(found, F, sharp.verify(F, 0, found.cost, nullptr)) || moved;
      }
    }
    if (!moved) return;
    ++report.localOptimisations;
    sharp.optimise(found);
    // The new model's cost and inliers at the caller's threshold, as the search keeps them.
    const Verification v = wide.verify(found.model, 0, INFINITY, nullptr);
    if (v.inliers < EssentialModel::kMinInliers) return;
    for (int e = 0; e < 9; ++e) best.model[e] = found.model[e];
    best.cost = v.cost, best.inliers = v.inliers;
  }
}
