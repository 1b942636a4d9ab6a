#include "localoptimisation.h"

#include "eightpoint.h"
#include "matrix3.h"
#include "matrix3map.h"
#include "rank2refinement.h"
#include "sampsonerrors.h"
#include "verification.h"

namespace {

const double kWidening[] = {9, 4, 2, 1};  // the threshold of each reweighting, in threshold2
const int kSteps = 10;                    // Levenberg-Marquardt steps after the reweighting
const int kInnerSamples = 10;             // inner samples of the inliers
const int kInnerSize = 14;                // correspondences in one: twice the minimal seven
const int kMaxInliers = 2048;             // inlier indices kept for the inner samples
const int kInnerFirstRound = 2;           // a fit to inliers needs no wide rounds
// Columns read at most: the optimised model picks the basin and sets the samples still
// needed; the final refinement over all inliers gives the accuracy.
const ptrdiff_t kColumns = 500;

// Rounds of the weighted eight-point method on the first n columns of P, each on those
// within a threshold shrinking to threshold2, weighted by the Tukey weight over the Sampson
// gradient of the previous round, so that the algebraic fit approaches the Sampson fit.
// Fn (normalised) is refined in place; false when no round made a fit.
bool reweightedFit(const double *Q, ptrdiff_t n, const Normalisation &T, double threshold2,
                   int firstRound, double Fn[9]) {
  bool fitted = false;
  for (int round = firstRound; round < 4; ++round) {
    double cut = kWidening[round] * threshold2;
    double normal[81] = {0};
    DesignRows rows;
    rows.count = 0;
    ptrdiff_t used = addTukeyRows(Q, n, T, Fn, cut, rows, normal);
    flushDesignRows(rows, normal);
    if (used < 8 || !solveNormalMatrix(normal, Fn)) break;
    fitted = true;
  }
  return fitted;
}

// The plain eight-point fit (normalised) of the columns `chosen` of P.
bool fitColumns(const double *Q, const int *chosen, int count, double Fn[9]) {
  double normal[81] = {0};
  DesignRows rows;
  rows.count = 0;
  for (int k = 0; k < count; ++k) {
    const double *q = Q + 4 * chosen[k];
    addDesignRow(rows, normal, q[0], q[1], q[2], q[3], 1);
  }
  flushDesignRows(rows, normal);
  return solveNormalMatrix(normal, Fn);
}

// Truncated Sampson cost of the pixel F on the first n columns, stopped past bound.
double subsetCost(const double *F, const double *P, ptrdiff_t n, double threshold2, double bound) {
  Verification v = verifyModel(F, P, n, 0, threshold2, bound, nullptr);
  return v.complete ? v.cost : INFINITY;
}

}  // namespace

bool locallyOptimise(const Correspondences &C, ptrdiff_t limit, double threshold2, const double *F,
                     double *Fout) {
  const double *P = C.pixels, *Q = C.normalised;
  const Normalisation &T = C.T;
  ptrdiff_t n = C.count < limit ? C.count : limit;
  if (n > kColumns) n = kColumns;
  double Fn[9], best[9];
  toNormalised(T, F, Fn);
  if (!reweightedFit(Q, n, T, threshold2, 0, Fn)) return false;
  toPixels(T, Fn, best);
  if (!normaliseFrobenius(best)) return false;
  // Inner samples (LO-RANSAC): least-squares fits to a few of the inliers, each from a
  // disjoint run of them (P is in random order), reach basins the reweighting from one
  // model misses when some of its inliers are outliers. The best is reweighted in turn.
  // One pass of the errors gives the inliers and the truncated cost (subsetCost's sum, in
  // its order: with no bound it reads all n).
  int inliers[kMaxInliers], count = 0;
  double errors[64], bestCost = 0;
  for (ptrdiff_t i = 0; i < n; i += 64) {
    int block = static_cast<int>(n - i < 64 ? n - i : 64);
    sampsonErrors(best, P + 6 * i, block, errors);
    for (int k = 0; k < block; ++k) {
      bestCost += errors[k] < threshold2 ? errors[k] : threshold2;  // also for NaN
      if (errors[k] < threshold2 && count < kMaxInliers) inliers[count++] = static_cast<int>(i + k);
    }
  }
  double inner[9], innerCost = INFINITY;
  for (int s = 0; s < kInnerSamples && (s + 1) * kInnerSize <= count; ++s) {
    double Gn[9], G[9];
    if (!fitColumns(Q, inliers + s * kInnerSize, kInnerSize, Gn)) continue;
    toPixels(T, Gn, G);
    if (!normaliseFrobenius(G)) continue;
    double cost = subsetCost(G, P, n, threshold2, innerCost);
    if (cost < innerCost) {
      innerCost = cost;
      Matrix3Map{inner} = ConstMatrix3Map{G};
    }
  }
  if (innerCost < INFINITY) {
    toNormalised(T, inner, Fn);
    double G[9];
    if (reweightedFit(Q, n, T, threshold2, kInnerFirstRound, Fn)) {
      toPixels(T, Fn, G);
      double cost = normaliseFrobenius(G) ? subsetCost(G, P, n, threshold2, bestCost) : INFINITY;
      if (cost < bestCost) {
        bestCost = cost;
        Matrix3Map{best} = ConstMatrix3Map{G};
      }
    }
  }

  // Least squares of the Sampson error over the inliers, as they change with F.
  refineRank2(Q, n, T, threshold2, kSteps, best);
  Matrix3Map{Fout} = ConstMatrix3Map{best};
  return true;
}

bool reoptimise(const Correspondences &C, ptrdiff_t limit, double threshold2, const double *F,
                double *Fout) {
  const double *Q = C.normalised;
  const Normalisation &T = C.T;
  ptrdiff_t n = C.count < limit ? C.count : limit;
  if (n > kColumns) n = kColumns;
  double Fn[9];
  toNormalised(T, F, Fn);
  if (!reweightedFit(Q, n, T, threshold2, 0, Fn)) return false;
  toPixels(T, Fn, Fout);
  if (!normaliseFrobenius(Fout)) return false;
  refineRank2(Q, n, T, threshold2, kSteps, Fout);
  return true;
}
