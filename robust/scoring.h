// Scoring a model on the correspondences: MSAC's truncated cost sum(min(e_i, t^2)) of the
// model's squared errors e_i, with two early exits for candidates that cannot win: the
// partial cost passing the best model's cost, and Wald's sequential probability ratio test
// (SPRT) of randomized RANSAC, which rejects a model once its run of outliers makes it
// unlikely to be good.
#ifndef ROBUST_SCORING_H
#define ROBUST_SCORING_H

#include <stddef.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The SPRT for a good model's inlier ratio epsilon and a bad model's delta: each inlier
// adds log(delta / epsilon) to the log-likelihood ratio, each outlier
// log((1 - delta) / (1 - epsilon)); the model is rejected when the sum passes log A.
struct Sprt {
  double epsilon, delta;
  double inlierStep, outlierStep, logA;  // from epsilon and delta by updateSprt
  bool enabled;                          // false while epsilon <= delta: no evidence either way
};

// Sets the steps and the decision threshold A for the current epsilon and delta, A from
// Wald's optimality condition A = K + 1 + log(A), K = costOfModel * C / modelsPerSample,
// C the expected log-ratio per correspondence of a bad model.
void updateSprt(Sprt &sprt, double costOfModel, double modelsPerSample);

struct Verification {
  double cost;        // truncated cost of the correspondences tested
  ptrdiff_t inliers;  // inliers among them (error below t^2)
  ptrdiff_t tested;
  bool complete;  // all M tested; otherwise an early exit stopped it
  bool rejectedBySprt;
};

// Correspondences scored between two tests of the bound.
const int kScoringBlock = 16;

// Scores a model on M correspondences, beginning at `start` and wrapping around, with the
// squared errors that errors(first, count, out) writes for correspondences first to
// first + count - 1. Stops early once the cost exceeds `bound`, or when sprt is given and
// rejects the model.
template <class Errors>
Verification scoreModel(const Errors &errors, ptrdiff_t M, ptrdiff_t start, double threshold2,
                        double bound, const Sprt *sprt) {
  // Errors are computed a block at a time, so that an early exit wastes little.
  const int kBlock = kScoringBlock;
  double e[kBlock];
  Verification v{0, 0, 0, false, false};
  double logRatio = 0;
  ptrdiff_t i = start;
  while (v.tested < M) {
    ptrdiff_t count = M - i < kBlock ? M - i : kBlock;
    if (count > M - v.tested) count = M - v.tested;
    errors(i, static_cast<int>(count), e);
    // Without branches on the inlier test: inliers and outliers come in random order, and
    // mispredicted branches took longer than the errors.
    if (sprt) {
      const double step[2] = {sprt->outlierStep, sprt->inlierStep};
      for (ptrdiff_t k = 0; k < count; ++k) {
        bool in = e[k] < threshold2;
        v.cost += e[k] < threshold2 ? e[k] : threshold2;  // also for NaN
        v.inliers += in;
        logRatio += step[in];
        if (logRatio > sprt->logA) {
          v.tested += k + 1;
          v.rejectedBySprt = true;
          return v;
        }
      }
    } else {
      for (ptrdiff_t k = 0; k < count; ++k) {
        v.cost += e[k] < threshold2 ? e[k] : threshold2;  // also for NaN
        v.inliers += e[k] < threshold2;
      }
    }
    v.tested += count;
    if (v.cost > bound) return v;
    i += count;
    if (i == M) i = 0;
  }
  v.complete = true;
  return v;
}

#ifdef __SSE2__
// scoreModel without the SPRT, for errors that come two at a time: pair(i, j) returns the
// squared errors of correspondences i and j in its two lanes, each as errors() would write
// it. Each error is truncated and added in scoreModel's order, and the bound tested after
// the same blocks, so that the result is scoreModel's to the bit; the errors go from the
// lanes to the sums without a pass through memory.
template <class Pair>
Verification scoreModelInPairs(const Pair &pair, ptrdiff_t M, ptrdiff_t start, double threshold2,
                               double bound) {
  const __m128d t = _mm_set1_pd(threshold2);
  Verification v{0, 0, 0, false, false};
  double cost = 0;
  // The inliers of each lane: a comparison's mask is -1 where it holds, subtracted.
  __m128i inliers = _mm_setzero_si128();
  ptrdiff_t i = start;
  bool stopped = false;
  while (v.tested < M) {
    ptrdiff_t count = M - i < kScoringBlock ? M - i : kScoringBlock;
    if (count > M - v.tested) count = M - v.tested;
    ptrdiff_t k = 0;
    for (; k + 1 < count; k += 2) {
      __m128d e = pair(i + k, i + k + 1);
      // minpd takes its second operand unless the first is below it: t for a NaN.
      __m128d truncated = _mm_min_pd(e, t);
      inliers = _mm_sub_epi64(inliers, _mm_castpd_si128(_mm_cmplt_pd(e, t)));
      cost += _mm_cvtsd_f64(truncated);
      cost += _mm_cvtsd_f64(_mm_unpackhi_pd(truncated, truncated));
    }
    if (k < count) {
      // A last odd one in both lanes: the first counts.
      __m128d e = pair(i + k, i + k);
      __m128d below = _mm_cmplt_pd(e, t);
      inliers = _mm_sub_epi64(inliers, _mm_castpd_si128(_mm_unpacklo_pd(below, _mm_setzero_pd())));
      cost += _mm_cvtsd_f64(_mm_min_pd(e, t));
    }
    v.tested += count;
    if (cost > bound) {
      stopped = true;
      break;
    }
    i += count;
    if (i == M) i = 0;
  }
  long long lanes[2];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), inliers);
  v.cost = cost;
  v.inliers = static_cast<ptrdiff_t>(lanes[0] + lanes[1]);
  v.complete = !stopped;
  return v;
}
#endif

#endif
