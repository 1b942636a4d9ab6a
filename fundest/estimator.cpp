#include "estimator.h"

#include <math.h>
#include <stdint.h>

#include <algorithm>

#include "degeneracy.h"
#include "duplicates.h"
#include "fallbackmodels.h"
#include "homographyfit.h"
#include "localoptimisation.h"
#include "matrix3.h"
#include "normalisation.h"
#include "orientation.h"
#include "random.h"
#include "rank2refinement.h"
#include "robustscale.h"
#include "sampsonerrors.h"
#include "sevenpoint.h"
#include "verification.h"

namespace {

const int kMinSamples = 10;
const int kSamplesWithoutCandidate = 1000;
// The SPRT's cost of one model in units of one correspondence's verification, and the
// candidates per sample; a bad model's initial inlier ratio and a good one's.
const double kModelCost = 200, kModelsPerSample = 2.4;
const double kInitialDelta = 0.05, kInitialEpsilon = 0.1;
const ptrdiff_t kLocalOptimisationLimit = 2000;  // columns of P one local optimisation reads
const ptrdiff_t kNormalisationLimit = 500;       // columns of P the normalisation reads
const int kParallaxPairs = 60;
const int kPlaneProbes = 3;       // inlier samples off any plane that clear a model
const int kPlaneProbeLimit = 10;  // inlier samples that test one model at most
const int kRefinementSteps = 10;
const double kRefinementBand = 4;  // in threshold2: the correspondences the refinement sees
const double kPlaneTolerance = 3;  // thresholds: how far off a homography a sample point may be

// F is not determined when one homography explains more than this share of its inliers.
// Well below 1, for the inliers a homography cannot explain at a 2-dof error and the
// outliers that an F free to turn about the epipole collects; well above the 80 % of the
// inliers on one plane with which the points off it still determine F.
const double kDeterminedRatio = 0.9;
const ptrdiff_t kHomographyLimit = 200;  // inliers the homography's samples are scored on

bool finiteColumn(const double *u) {
  return isfinite(u[0]) && isfinite(u[1]) && isfinite(u[3]) && isfinite(u[4]);
}

// Fisher-Yates, the draws of one appending each column at a random place in turn.
void shuffleColumns(double *P, ptrdiff_t M, RandomState &random) {
  for (ptrdiff_t k = 0; k < M; ++k) {
    ptrdiff_t j = randomBelow(random, k + 1);
    if (j == k) continue;
    double *a = P + 6 * k, *b = P + 6 * j;
    for (int r = 0; r < 6; ++r) {
      double t = a[r];
      a[r] = b[r];
      b[r] = t;
    }
  }
}

// Samples needed to draw one all-inlier sample that the SPRT keeps with the confidence:
// log(1 - confidence) / log(1 - w^7 * (1 - 1/A)), with log1p so that a tiny w^7 does not
// round to a count of zero.
double samplesNeeded(double w, double confidence, const Sprt &sprt) {
  double good = pow(w, 7) * (sprt.enabled ? 1 - exp(-sprt.logA) : 1);
  if (!(good > 0)) return INFINITY;
  if (good >= 1) return 0;
  return log1p(-confidence) / log1p(-good);
}

struct Best {
  double F[9];
  double cost;
  ptrdiff_t inliers;
};

// Takes F, scored by v, in place of best when v scored it completely and lower.
bool keepIfBetter(Best &best, const double *F, const Verification &v) {
  if (!v.complete || !(v.cost < best.cost)) return false;
  for (int e = 0; e < 9; ++e) best.F[e] = F[e];
  best.cost = v.cost;
  best.inliers = v.inliers;
  return true;
}

// Fills the 6-by-7 sample U7 with normalised coordinates of seven distinct random columns
// of P, the columns' indices in chosen.
void drawSample(const double *P, ptrdiff_t M, const Normalisation &T, RandomState &random,
                double *U7, ptrdiff_t chosen[7]) {
  drawDistinct(random, M, 7, chosen);
  for (int k = 0; k < 7; ++k) normalisePoints(T, P + 6 * chosen[k], U7 + 6 * k, U7 + 6 * k + 3);
}

// Whether the seven columns `chosen` of P are all within threshold2 of F.
bool allWithin(const double *F, const double *P, const ptrdiff_t chosen[7], double threshold2) {
  for (int k = 0; k < 7; ++k) {
    double error;
    sampsonErrors(F, P + 6 * chosen[k], 1, &error);
    if (!(error < threshold2)) return false;
  }
  return true;
}

// Calls visit(i, e_i) with the Sampson error of each column of the 6-by-N U under F, in
// order, computed by sampsonErrors a block at a time.
template <class Visit>
void forEachError(const double *F, const double *U, ptrdiff_t N, Visit visit) {
  const int kBlock = 64;
  double errors[kBlock];
  for (ptrdiff_t i = 0; i < N; i += kBlock) {
    int count = static_cast<int>(N - i < kBlock ? N - i : kBlock);
    sampsonErrors(F, U + 6 * i, count, errors);
    for (int k = 0; k < count; ++k) visit(i + k, errors[k]);
  }
}

// The correspondences of P within threshold2 of F, as normalised (n1x, n1y, n2x, n2y); only
// the first of them (in P's random order) once `limit` are found.
ptrdiff_t collectInliers(const double *P, ptrdiff_t M, const Normalisation &T, const double *F,
                         double threshold2, double *points, ptrdiff_t limit = PTRDIFF_MAX) {
  const ptrdiff_t kStretch = 256;
  ptrdiff_t K = 0;
  for (ptrdiff_t first = 0; first < M && K < limit; first += kStretch) {
    const double *Q = P + 6 * first;
    // Each correspondence is written at the next place and counted only if it is an inlier:
    // no branch on the test, whose outcomes come in random order.
    forEachError(F, Q, std::min(kStretch, M - first), [&](ptrdiff_t i, double error) {
      if (K >= limit) return;
      double n1[3], n2[3], *p = points + 4 * K;
      normalisePoints(T, Q + 6 * i, n1, n2);
      p[0] = n1[0], p[1] = n1[1], p[2] = n2[0], p[3] = n2[1];
      K += error < threshold2;
    });
  }
  return K;
}

// Whether F's distinct inliers determine it: the homography that explains the most of a
// sample of them, if one explains half or more, counted on all of them.
void checkDetermined(const double *P, ptrdiff_t M, const Normalisation &T, const double *F,
                     double threshold2, RandomState &random, double *work,
                     EstimatorReport &report) {
  double H[9];
  ptrdiff_t n = collectInliers(P, M, T, F, threshold2, work, kHomographyLimit);
  if (!dominantHomography(work, n, T, threshold2, random, H)) return;
  ptrdiff_t K = collectInliers(P, M, T, F, threshold2, work);
  ptrdiff_t planar = homographyInliers(H, work, K, T, threshold2);
  report.homographyInliers = static_cast<int>(planar);
  report.determined = !(static_cast<double>(planar) > kDeterminedRatio * static_cast<double>(K));
}

// Fills U7 as drawSample does, with seven distinct inliers of F (error below threshold2);
// false when they are too rare to find in a few hundred draws.
bool drawInlierSample(const double *P, ptrdiff_t M, const Normalisation &T, const double *F,
                      double threshold2, RandomState &random, double *U7) {
  const int kDraws = 300;
  ptrdiff_t chosen[7];
  int k = 0;
  for (int draw = 0; draw < kDraws && k < 7; ++draw) {
    ptrdiff_t i = randomBelow(random, M);
    bool repeated = false;
    for (int j = 0; j < k; ++j) repeated = repeated || chosen[j] == i;
    double error;
    sampsonErrors(F, P + 6 * i, 1, &error);
    if (repeated || !(error < threshold2)) continue;
    chosen[k] = i;
    normalisePoints(T, P + 6 * i, U7 + 6 * k, U7 + 6 * k + 3);
    ++k;
  }
  return k == 7;
}

// The local optimisation of found's F, in its place when it scores better.
void optimiseLocally(const double *P, ptrdiff_t M, const Normalisation &T, double threshold2,
                     Best &found) {
  double optimised[9];
  if (locallyOptimise(P, M, kLocalOptimisationLimit, T, threshold2, found.F, optimised))
    keepIfBetter(found, optimised,
                 verifyModel(optimised, P, M, 0, threshold2, found.cost, nullptr));
}

// The F of plane and parallax from the plane of H (normalised), locally optimised, in place
// of found's when it scores better. From two pairs of correspondences off the plane, that F
// is rough: only its optimised form can be compared with an optimised model.
bool tryPlaneAndParallax(const double *P, ptrdiff_t M, const Normalisation &T, const double *H,
                         double threshold, RandomState &random, double *scratch, Best &found) {
  double threshold2 = threshold * threshold;
  Best parallax;
  parallax.cost = INFINITY;
  // The plane, the points off it and the pairs come from the first columns of P (a random
  // subset): enough for the epipole, at a bounded cost.
  ptrdiff_t subset = M < kLocalOptimisationLimit ? M : kLocalOptimisationLimit;
  if (!planeAndParallax(P, subset, T, H, threshold * T.s1, threshold2, kParallaxPairs, random,
                        scratch, parallax.F))
    return false;
  Verification v = verifyModel(parallax.F, P, M, 0, threshold2, INFINITY, nullptr);
  parallax.cost = v.cost;
  parallax.inliers = v.inliers;
  optimiseLocally(P, M, T, threshold2, parallax);
  if (!(parallax.cost < found.cost)) return false;
  found = parallax;
  return true;
}

// The optimised model may be plane-degenerate although its sample was not (a sample with
// few points off the plane can settle on [e]x H): then five of seven of its own inliers are
// likely to lie on the plane, and a better F may come from plane and parallax. The probe's
// tolerance is the inlier threshold: a wider one finds planes in scenes without one. Each
// better F is probed in turn (its plane's homography is the more accurate one);
// kPlaneProbes samples in a row off any plane, or one that gives no better F, end it.
void probeForPlane(const double *P, ptrdiff_t M, const Normalisation &T, double threshold,
                   RandomState &random, double *scratch, Best &found, EstimatorReport &report) {
  const double threshold2 = threshold * threshold, tolerance = threshold * T.s1;
  double Fn[9];
  toNormalised(T, found.F, Fn);
  for (int misses = 0, probes = 0; misses < kPlaneProbes && probes < kPlaneProbeLimit; ++probes) {
    double inlierSample[6 * 7], H[9];
    if (!drawInlierSample(P, M, T, found.F, threshold2, random, inlierSample)) return;
    if (!planeDegenerate(inlierSample, Fn, tolerance, H)) {
      ++misses;
      continue;
    }
    ++report.degenerateSamples;
    ++report.localOptimisations;
    if (!tryPlaneAndParallax(P, M, T, H, threshold, random, scratch, found)) return;
    toNormalised(T, found.F, Fn);
    misses = 0;
  }
}

// The model of the pool with the lowest MSAC cost among those with eight inliers or more,
// in found; false when none has.
bool bestFallback(const FallbackModels &pool, const double *P, ptrdiff_t M, double threshold2,
                  Best &found) {
  found.cost = INFINITY;
  for (int k = 0; k < pool.count; ++k) {
    Verification v = verifyModel(pool.F[k], P, M, 0, threshold2, found.cost, nullptr);
    if (v.inliers >= 8) keepIfBetter(found, pool.F[k], v);
  }
  return found.cost < INFINITY;
}

// The sign rule: the entry of largest magnitude (the first of equals) is positive.
void fixSign(double *F) {
  int largest = 0;
  for (int k = 1; k < 9; ++k)
    if (fabs(F[k]) > fabs(F[largest])) largest = k;
  if (F[largest] < 0)
    for (int k = 0; k < 9; ++k) F[k] = -F[k];
}

}  // namespace

size_t estimatorScratchSize(ptrdiff_t N) { return 10 * static_cast<size_t>(N) + 16; }

EstimatorStatus estimateFundamental(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double F[9], unsigned char *inliers,
                                    EstimatorReport &report) {
  report = EstimatorReport{0, 0, 0, 0, 0, NAN, 0, 0, 0, 0, true};
  double *P = scratch;  // 6 per column: the distinct finite correspondences in random order
  double *work = scratch + 6 * N;  // 4 per column: duplicate table, inliers, off-plane
                                   // indices, final errors
  RandomState random = seedRandom(options.seed);

  // Finite columns only, w taken as 1, each distinct one once, then shuffled (Fisher-Yates).
  ptrdiff_t M = 0;
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    inliers[i] = 0;
    if (!finiteColumn(u)) continue;
    double *to = P + 6 * M++;
    to[0] = u[0], to[1] = u[1], to[2] = 1, to[3] = u[3], to[4] = u[4], to[5] = 1;
  }
  if (M < 8) return kTooFewFinite;
  ptrdiff_t distinct = removeDuplicates(P, M, work, 4 * static_cast<size_t>(N));
  report.duplicates = static_cast<int>(M - distinct);
  M = distinct;
  if (M < 8) return kNoModel;
  shuffleColumns(P, M, random);

  const Normalisation T = robustNormalisation(P, M, kNormalisationLimit, work);
  const double threshold2 = options.threshold * options.threshold;
  Best best;
  best.cost = static_cast<double>(M) * threshold2;  // a model with no inliers
  best.inliers = 0;
  // Local optimisation starts from every candidate better than all candidates before it,
  // not only from one better than the optimised best: that one is rarely beaten by a raw
  // candidate, and the first basin found would keep it. Not from a sample of the best
  // model's own inliers, though, unless its candidate beats that model.
  Best minimal = best;
  Sprt sprt{kInitialEpsilon, kInitialDelta, 0, 0, 0, false};
  updateSprt(sprt, kModelCost, kModelsPerSample);
  double deltaSum = 0;
  int deltaCount = 0;
  FallbackModels fallbacks;
  fallbacks.count = 0;

  double needed = options.maxSamples;
  bool reoptimised = false;  // the best model optimised again from itself
  while (report.samples < needed) {
    // Samples that never give a candidate mean degenerate data (all points equal, or on a
    // line): no amount of sampling will change that.
    if (report.samples == kSamplesWithoutCandidate && report.models == 0) break;
    ++report.samples;
    double U7[6 * 7], candidates[3][9];
    ptrdiff_t chosen[7];
    drawSample(P, M, T, random, U7, chosen);
    int n = sevenPointCandidates(U7, candidates);
    if (n == 0) ++report.rejectedSamples;
    // Once a model stands, candidates that no cameras could give are not scored; a sample
    // none of whose candidates is scored is counted as turned down.
    int scored = 0;
    for (int c = 0; c < n; ++c) {
      if (best.inliers >= 8 && !consistentlyOriented(U7, candidates[c])) {
        if (c == n - 1 && scored == 0) ++report.unorientedSamples;
        continue;
      }
      ++scored;
      ++report.models;
      double candidate[9];
      toPixels(T, candidates[c], candidate);
      ptrdiff_t start = randomBelow(random, M);
      Verification v = verifyModel(candidate, P, M, start, threshold2, minimal.cost,
                                   sprt.enabled ? &sprt : nullptr);
      if (v.rejectedBySprt && best.inliers < 8) offerFallback(fallbacks, candidate, v.inliers);
      if (v.rejectedBySprt) {
        // The inlier ratio of rejected models estimates delta; a drift of 10 % updates A.
        deltaSum += static_cast<double>(v.inliers) / static_cast<double>(v.tested);
        ++deltaCount;
        double delta = std::max(deltaSum / deltaCount, 1e-4);
        if (deltaCount >= 10 && fabs(delta - sprt.delta) > 0.1 * sprt.delta) {
          sprt.delta = delta;
          updateSprt(sprt, kModelCost, kModelsPerSample);
        }
      }
      if (!keepIfBetter(minimal, candidate, v)) continue;
      Best found = minimal;

      // A plane-degenerate sample: try the F of plane and parallax against it.
      double H[9];
      double tolerance = kPlaneTolerance * options.threshold * T.s1;
      if (planeDegenerate(U7, candidates[c], tolerance, H)) {
        ++report.degenerateSamples;
        ++report.localOptimisations;
        tryPlaneAndParallax(P, M, T, H, options.threshold, random, work, found);
      }
      // A sample of the best model's inliers whose candidate does not beat it lies in that
      // model's basin, where its local optimisation would only return. The first such sample
      // has the best model optimised once more from itself instead: the local minimum one
      // optimisation may stop in is what the repeated ones used to leave.
      if (best.inliers >= 8 && !(found.cost < best.cost) &&
          allWithin(best.F, P, chosen, threshold2)) {
        double again[9];
        if (reoptimised || !reoptimise(P, M, kLocalOptimisationLimit, T, threshold2, best.F, again))
          continue;
        reoptimised = true;  // counted with the optimisation it continues
        if (!keepIfBetter(best, again, verifyModel(again, P, M, 0, threshold2, best.cost, nullptr)))
          continue;
        found = best;
      } else {
        ++report.localOptimisations;
        optimiseLocally(P, M, T, threshold2, found);
        if (!(found.cost < best.cost)) continue;
        reoptimised = false;
      }

      probeForPlane(P, M, T, options.threshold, random, work, found, report);

      best = found;
      sprt.epsilon = static_cast<double>(best.inliers) / static_cast<double>(M);  // also w
      updateSprt(sprt, kModelCost, kModelsPerSample);
      needed = std::min<double>(
          options.maxSamples,
          std::max<double>(kMinSamples, samplesNeeded(sprt.epsilon, options.confidence, sprt)));
    }
  }
  // No model kept: the SPRT may have turned down every candidate, those with eight inliers
  // too. The best of the most promising is optimised as any new best model is.
  Best found;
  if (best.inliers < 8 && bestFallback(fallbacks, P, M, threshold2, found)) {
    ++report.localOptimisations;
    optimiseLocally(P, M, T, threshold2, found);
    probeForPlane(P, M, T, options.threshold, random, work, found, report);
    best = found;
  }
  if (best.inliers < 8) return kNoModel;

  // Rank-2 refinement over the inliers, among the correspondences within a wider band so
  // that the inlier set may change as F moves; then at the inliers' own noise scale.
  ptrdiff_t K = collectInliers(P, M, T, best.F, kRefinementBand * threshold2, work);
  refineRank2(work, K, T, threshold2, kRefinementSteps, best.F);
  refineAtNoiseScale(work, K, T, threshold2, kRefinementSteps, best.F);

  // The final inlier set on U itself, with the errors epierr gives.
  fixSign(best.F);
  for (int e = 0; e < 9; ++e) F[e] = best.F[e];
  checkDetermined(P, M, T, F, threshold2, random, work, report);
  ptrdiff_t count = 0;
  // The errors themselves are kept, without a branch on the test (as in collectInliers);
  // the square root is monotonic, so the median's is taken of the median errors alone.
  forEachError(F, U, N, [&](ptrdiff_t i, double error) {
    bool in = error < threshold2 && finiteColumn(U + 6 * i);
    inliers[i] = in;
    work[count] = error;
    count += in;
  });
  report.inliers = static_cast<int>(count);
  if (count < 8) return kNoModel;
  double *middle = work + count / 2;
  std::nth_element(work, middle, work + count);
  double median = sqrt(*middle);
  if (count % 2 == 0) median = (median + sqrt(*std::max_element(work, middle))) / 2;
  report.medianError = median;
  return kEstimateFound;
}
