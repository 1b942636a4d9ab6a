// The robust search every estimator shares: minimal samples drawn at random, their
// candidates scored by MSAC with the SPRT's early exit, local optimisation from every
// candidate better than those before it (and, where the model asks for it, from the refit of
// one nearly as good), and the stopping rule of the inlier ratio found.
// What is particular to a kind of model (its minimal solver, its sample checks, its errors,
// its degeneracy, its local optimisation) comes from the Model; the search owns the
// sampling, the scoring, the best model, the stopping and the report.
//
// A Model provides:
//   static const int kSampleSize;        correspondences of a minimal sample
//   static const int kMaxCandidates;     models one sample can give
//   static const int kMinInliers;        inliers a model needs to be one
//   static const double kModelsPerSample;  on average, for the SPRT
//   static const double kRetryMargin;    a candidate whose inliers' share of the cost
//                                        (what it saves on a model with no inliers) is
//                                        within this share of the best candidate's is
//                                        refitted (0: never)
//   ptrdiff_t count() const;             M, the correspondences (in random order)
//   int solve(const ptrdiff_t *chosen);  the number of candidates of the sample of columns
//                                        `chosen` (the model keeps them and the sample)
//   bool plausible(int c) const;         whether candidate c passes the sample checks that
//                                        apply once a model stands (orientation)
//   void candidate(int c, double m[9]) const;  candidate c in the form scored
//   Verification verify(const double *m, ptrdiff_t start, double bound,
//                       const Sprt *sprt) const;   scoreModel on the correspondences
//   bool within(const double *m, ptrdiff_t column) const;  the column is an inlier of m
//   void recoverDegenerate(int c, RandomState &, Best &found, SearchReport &);
//       where candidate c's sample is degenerate, a better model in found, if any
//   void optimise(Best &found);          local optimisation, in place when it scores better
//   bool reoptimise(const double *m, double *out);  the optimisation again from an
//                                        optimised model, or the refit of a candidate;
//                                        false when it made no fit
//   void probe(RandomState &, Best &found, SearchReport &);
//       after the optimisation: the model's checks of an optimised model (F: its inliers
//       on a plane)
#ifndef ROBUST_SEARCH_H
#define ROBUST_SEARCH_H

#include <math.h>
#include <stddef.h>

#include "fallbackmodels.h"
#include "random.h"
#include "scoring.h"

// A model kept: its 9 numbers, its truncated cost on all the correspondences, its inliers.
struct Best {
  double model[9];
  double cost;
  ptrdiff_t inliers;
};

// Takes the model, scored by v, in place of best when v scored it completely and lower.
inline bool keepIfBetter(Best &best, const double *model, const Verification &v) {
  if (!v.complete || !(v.cost < best.cost)) return false;
  for (int e = 0; e < 9; ++e) best.model[e] = model[e];
  best.cost = v.cost;
  best.inliers = v.inliers;
  return true;
}

struct SearchOptions {
  double threshold2;  // squared error within which a correspondence is an inlier
  double confidence;  // in (0, 1): probability of having drawn one all-inlier sample
  int maxSamples;     // at least 1
};

struct SearchReport {
  int samples;             // minimal samples drawn
  long long models;        // candidate models scored
  int localOptimisations;  // local optimisations run
  int degenerateSamples;   // samples found degenerate
  int rejectedSamples;     // samples that gave no candidate
  int unorientedSamples;   // samples whose every candidate fails the sample checks
};

namespace searchdetail {

const int kMinSamples = 10;
const int kSamplesWithoutCandidate = 1000;
// The SPRT's cost of one model in units of one correspondence's verification; a bad
// model's initial inlier ratio and a good one's.
const double kModelCost = 200;
const double kInitialDelta = 0.05, kInitialEpsilon = 0.1;

// Samples needed to draw one all-inlier sample that the SPRT keeps with the confidence:
// log(1 - confidence) / log(1 - w^m * (1 - 1/A)), with log1p so that a tiny w^m does not
// round to a count of zero.
inline double samplesNeeded(double w, int sampleSize, double confidence, const Sprt &sprt) {
  double good = pow(w, sampleSize) * (sprt.enabled ? 1 - exp(-sprt.logA) : 1);
  if (!(good > 0)) return INFINITY;
  if (good >= 1) return 0;
  return log1p(-confidence) / log1p(-good);
}

// The samples to draw while the best model has `inliers`: those that find one of that many
// with the confidence. Until a model stands (and while the best has fewer inliers than a
// model needs) those that would find one of Model::kMinInliers: after them, with the
// confidence, there is none. Fewer than MaxSamples then only for a few tens of
// correspondences, which would otherwise spend them all where there is no model. At least
// kMinSamples, at most MaxSamples.
template <class Model>
double samplesToDraw(ptrdiff_t inliers, ptrdiff_t M, const SearchOptions &options,
                     const Sprt &sprt) {
  const ptrdiff_t least = inliers > Model::kMinInliers ? inliers : Model::kMinInliers;
  double count = samplesNeeded(static_cast<double>(least) / static_cast<double>(M),
                               Model::kSampleSize, options.confidence, sprt);
  if (!(count > kMinSamples)) count = kMinSamples;
  return count < options.maxSamples ? count : options.maxSamples;
}

// Whether every correspondence of the sample `chosen` is an inlier of the model m.
template <class Model>
bool sampleWithin(const Model &model, const double *m, const ptrdiff_t *chosen) {
  for (int k = 0; k < Model::kSampleSize; ++k)
    if (!model.within(m, chosen[k])) return false;
  return true;
}

// The cost below which a candidate is refitted: within the margin of the best candidate's
// saving on the cost of no inliers, so that outliers, which cost every candidate the same,
// do not widen it.
template <class Model>
double retryBound(double bestCandidateCost, double noInliersCost) {
  return bestCandidateCost + Model::kRetryMargin * (noInliersCost - bestCandidateCost);
}

// A candidate nearly as good as the best one before it, from a sample that is not all
// inliers of the best model, refitted; true, with the refit in found, when that beats the
// best model. With two basins, such as a dominant plane's wrong pose beside the true one,
// the raw candidates of the true basin can score 10 to 30 % above the best raw candidate
// of the other, and would never be optimised.
template <class Model>
bool refitNearBest(const Model &model, const double *candidate, const Verification &v,
                   double retryBound, const ptrdiff_t *chosen, const Best &best, Best &found) {
  if (!(Model::kRetryMargin > 0) || best.inliers < Model::kMinInliers) return false;
  if (!v.complete || !(v.cost < retryBound)) return false;
  double fitted[9];
  if (sampleWithin(model, best.model, chosen) || !model.reoptimise(candidate, fitted)) return false;
  found = best;
  return keepIfBetter(found, fitted, model.verify(fitted, 0, best.cost, nullptr));
}

// The model of the pool with the lowest cost among those with enough inliers, in found;
// false when none has.
template <class Model>
bool bestFallback(const Model &model, const FallbackModels &pool, Best &found) {
  found.cost = INFINITY;
  for (int k = 0; k < pool.count; ++k) {
    Verification v = model.verify(pool.model[k], 0, found.cost, nullptr);
    if (v.inliers >= Model::kMinInliers) keepIfBetter(found, pool.model[k], v);
  }
  return found.cost < INFINITY;
}

}  // namespace searchdetail

// The search. best holds the model of the lowest cost found, optimised; its inliers are
// below Model::kMinInliers when there is none. report's counts are added to.
template <class Model>
void robustSearch(Model &model, const SearchOptions &options, RandomState &random, Best &best,
                  SearchReport &report) {
  using namespace searchdetail;
  const int kMinInliers = Model::kMinInliers;
  const ptrdiff_t M = model.count();
  const double noInliersCost = static_cast<double>(M) * options.threshold2;
  best.cost = noInliersCost;
  best.inliers = 0;
  // Local optimisation starts from every candidate better than all candidates before it,
  // not only from one better than the optimised best: that one is rarely beaten by a raw
  // candidate, and the first basin found would keep it. Not from a sample of the best
  // model's own inliers, though, unless its candidate beats that model.
  Best minimal = best;
  Sprt sprt{kInitialEpsilon, kInitialDelta, 0, 0, 0, false};
  updateSprt(sprt, kModelCost, Model::kModelsPerSample);
  double deltaSum = 0;
  int deltaCount = 0;
  FallbackModels fallbacks;
  fallbacks.count = 0;

  double needed = samplesToDraw<Model>(0, M, options, sprt);
  bool reoptimised = false;  // the best model optimised again from itself
  while (report.samples < needed) {
    // Samples that never give a candidate mean degenerate data (all points equal, or on a
    // line): no amount of sampling will change that.
    if (report.samples == kSamplesWithoutCandidate && report.models == 0) break;
    ++report.samples;
    ptrdiff_t chosen[Model::kSampleSize];
    drawDistinct(random, M, Model::kSampleSize, chosen);
    int n = model.solve(chosen);
    if (n == 0) ++report.rejectedSamples;
    // Once a model stands, candidates that fail the sample checks are not scored; a sample
    // none of whose candidates is scored is counted as turned down.
    int scored = 0;
    for (int c = 0; c < n; ++c) {
      if (best.inliers >= kMinInliers && !model.plausible(c)) {
        if (c == n - 1 && scored == 0) ++report.unorientedSamples;
        continue;
      }
      ++scored;
      ++report.models;
      double candidate[9];
      model.candidate(c, candidate);
      ptrdiff_t start = randomBelow(random, M);
      const double bound = retryBound<Model>(minimal.cost, noInliersCost);
      Verification v = model.verify(candidate, start, bound, sprt.enabled ? &sprt : nullptr);
      if (v.rejectedBySprt && best.inliers < kMinInliers)
        offerFallback(fallbacks, candidate, v.inliers);
      if (v.rejectedBySprt) {
        // The inlier ratio of rejected models estimates delta; a drift of 10 % updates A.
        deltaSum += static_cast<double>(v.inliers) / static_cast<double>(v.tested);
        ++deltaCount;
        double delta = deltaSum / deltaCount;
        if (delta < 1e-4) delta = 1e-4;
        if (deltaCount >= 10 && fabs(delta - sprt.delta) > 0.1 * sprt.delta) {
          sprt.delta = delta;
          updateSprt(sprt, kModelCost, Model::kModelsPerSample);
        }
      }
      Best found;
      const bool fresh = keepIfBetter(minimal, candidate, v);
      if (fresh) {
        found = minimal;
        model.recoverDegenerate(c, random, found, report);
      } else if (!refitNearBest(model, candidate, v, bound, chosen, best, found)) {
        continue;
      }
      // A sample of the best model's inliers whose candidate does not beat it lies in that
      // model's basin, where its local optimisation would only return. The first such sample
      // has the best model optimised once more from itself instead: the local minimum one
      // optimisation may stop in is what the repeated ones used to leave.
      const bool inBasin = fresh && best.inliers >= kMinInliers && !(found.cost < best.cost) &&
                           sampleWithin(model, best.model, chosen);
      if (inBasin) {
        double again[9];
        if (reoptimised || !model.reoptimise(best.model, again)) continue;
        reoptimised = true;  // counted with the optimisation it continues
        if (!keepIfBetter(best, again, model.verify(again, 0, best.cost, nullptr))) continue;
        found = best;
      } else {
        ++report.localOptimisations;
        model.optimise(found);
        if (!(found.cost < best.cost)) continue;
        reoptimised = false;
      }

      model.probe(random, found, report);

      best = found;
      sprt.epsilon = static_cast<double>(best.inliers) / static_cast<double>(M);  // also w
      updateSprt(sprt, kModelCost, Model::kModelsPerSample);
      needed = samplesToDraw<Model>(best.inliers, M, options, sprt);
    }
  }
  // No model kept: the SPRT may have turned down every candidate, those with enough inliers
  // too. The best of the most promising is optimised as any new best model is.
  Best found;
  if (best.inliers < kMinInliers && bestFallback(model, fallbacks, found)) {
    ++report.localOptimisations;
    model.optimise(found);
    model.probe(random, found, report);
    best = found;
  }
}

#endif
