#include "robustscale.h"

#include <math.h>

#include "eightpoint.h"
#include "matrix3.h"
#include "matrix3map.h"
#include "rank2refinement.h"
#include "sampsonresidual.h"

namespace {

// sigma = kMedianToDeviation * median |r| for r ~ N(0, sigma^2). The truncation of r at the
// threshold is not corrected for: it moves the median by under 0.2 % where the threshold is
// three deviations or more, and a larger sigma than that leaves the fit as it is.
const double kMedianToDeviation = 1.4826;
// The cut of the biweight, in deviations: at three, a core at a tenth of a pixel is fitted
// without the matches a few tenths off it.
const double kScaleCut = 3;
// Gaussian residuals put 0.27 % of the inliers past three deviations. The fit changes only
// where at least kTailShare of them, and kTailCount, lie there: then least squares is not
// the efficient fit, and the biweight is.
const double kTailShare = 0.01;
const ptrdiff_t kTailCount = 3;
const int kRounds = 3;                   // fits at a new sigma, at most
const double kSettled = 0.05;            // a change of the cut below this share ends the rounds
const int kBins = 256;                   // per histogram pass: the median to t / kBins^2
const ptrdiff_t kMinInliers = 16;        // within the cut, for a fit of seven parameters
const int kStarts = 10;                  // least-squares fits of runs of the inliers, scored
const int kStartSize = 14;               // correspondences in a run: twice the minimal seven
const ptrdiff_t kMarginalColumns = 250;  // correspondences the marginal loss's fit is tried on
const int kMarginalTrial = 5;            // and its steps there
const double kMoved = 3;      // movedBy past which the marginal loss's trial fit is pursued
const double kConfirmed = 4;  // and past which its fit on all the inliers is kept
// Past this many inliers the trial is confirmed on as many first (the same steps, the same
// bar) before the fit on all of them: the figure of another basin grows with the root of the
// count, so a move that stays below the bar there is no such move, and a large inlier set
// pays for the full fit only where one is likely.
const ptrdiff_t kMarginalCheck = 1000;
// Without a tail, the fit at three deviations replaces F only where the data are likelier
// under it by more than kLikelier (natural log): two fits of the same Gaussian inliers differ
// by a few units at most however many there are (up to 4 over the synthetic scenes), another
// basin by a figure that grows with the inliers (9 to 13 on a chessboard pair of 96). Tried
// on the first kLikelihoodColumns with one round of kTrialSteps, pursued past
// kTrialLikelier on all of them.
const double kLikelier = 5;
const double kTrialLikelier = 2;
const int kTrialSteps = 5;
// The trial is made only where the marginal loss's fit on the first columns, made before
// (and in the common case of Gaussian inliers dropped), makes the data likelier than F by
// more than kForetold: its weights fall over the band as the biweight's do, and its figure
// follows the trial's to within about 1 (2.4 or more wherever the fit at three deviations
// has won, on real pairs and synthetic scenes; 1 or less on 14 of 18 synthetic scenes of 400
// with 30 % outliers, and on all of 2000 and 10000 but 5 of those with 60 %).
const double kForetold = 1;
const ptrdiff_t kLikelihoodColumns = 250;
const double kBand = 2;                   // the outliers' uniform band, in thresholds either side
const int kLikelihoodBins = 128;          // over the band: |r| to t / 64
const int kMixtureSteps = 10;             // expectation-maximisation steps of the core's fit
const double kLeastDeviation = 1.0 / 64;  // in thresholds: a core no narrower than this
const double kMostShare = 1 - 1e-9;       // the core's share: some room for outliers
const double kRootTwoPi = 2.5066282746310002;

// Sampson error in pixels of the normalised correspondence p under Fn.
inline double sampsonInPixels(const Normalisation &T, const double *Fn, const double *p) {
  const double n1[3] = {p[0], p[1], 1}, n2[3] = {p[2], p[3], 1};
  double g, e = sampsonResidual(T, Fn, n1, n2, g);
  return e * e / g;
}

// The |r| of correspondences under one F counted over the outliers' band of kBand
// thresholds, kLikelihoodBins to it and the last for the band's edge and past it: what the
// mixture likelihood needs of them, from a pass that serves other ends too.
struct BandCounts {
  double bins[kLikelihoodBins + 1];
};

// Counts into bins[kBins] the r = sqrt(e) in [low, low + width) of the correspondences
// with e below threshold2; the total of those below threshold2 is returned. With band, the
// r of all K are counted into it as well, and `beyond` more at its edge.
ptrdiff_t histogram(const double *points, ptrdiff_t K, const Normalisation &T, const double *Fn,
                    double threshold2, double low, double width, ptrdiff_t *bins,
                    ptrdiff_t beyond = 0, BandCounts *band = nullptr) {
  for (int b = 0; b < kBins; ++b) bins[b] = 0;
  const double bandWidth = kBand * sqrt(threshold2) / kLikelihoodBins;
  if (band) {
    for (int b = 0; b < kLikelihoodBins; ++b) band->bins[b] = 0;
    band->bins[kLikelihoodBins] = static_cast<double>(beyond);
  }
  ptrdiff_t count = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    double e = sampsonInPixels(T, Fn, points + 4 * i);
    if (band) {
      double at = sqrt(e) / bandWidth;
      band->bins[at < kLikelihoodBins ? static_cast<int>(at) : kLikelihoodBins] += 1;
    }
    if (!(e < threshold2)) continue;
    ++count;
    double at = (sqrt(e) - low) / width * kBins;
    if (at >= 0 && at < kBins) ++bins[static_cast<int>(at)];
  }
  return count;
}

// The bin of bins that holds the rank-th smallest value (0-based) counted from `before`
// values below the first bin; `before` becomes the count below the bin found.
int binOfRank(const ptrdiff_t *bins, ptrdiff_t rank, ptrdiff_t &before) {
  int b = 0;
  while (b < kBins - 1 && before + bins[b] <= rank) before += bins[b++];
  return b;
}

// Whether more of the inliers lie past three deviations than Gaussian noise puts there, from
// one pass: the median and the count past the cut to within a bin (t / kBins), so that
// Gaussian data costs one pass over the correspondences and no refit. The same pass counts
// F's residuals into band, with `beyond` more past it, for the likelihood of F.
bool heavyTail(const double *points, ptrdiff_t K, ptrdiff_t beyond, const Normalisation &T,
               const double *F, double threshold2, BandCounts &band) {
  double Fn[9];
  toNormalised(T, F, Fn);
  ptrdiff_t bins[kBins];
  const double width = sqrt(threshold2) / kBins;
  ptrdiff_t n = histogram(points, K, T, Fn, threshold2, 0, width * kBins, bins, beyond, &band);
  if (n == 0) return false;
  ptrdiff_t before = 0;
  int middle = binOfRank(bins, (n - 1) / 2, before);
  double cut = kScaleCut * kMedianToDeviation * (middle + 0.5) * width;
  ptrdiff_t tail = 0;
  for (int b = 0; b < kBins; ++b)
    if (b * width >= cut) tail += bins[b];
  return tail >= kTailCount && static_cast<double>(tail) >= kTailShare * static_cast<double>(n);
}

// The correspondences with e below cut2 under the pixel F.
ptrdiff_t countWithin(const double *points, ptrdiff_t K, const Normalisation &T, const double *F,
                      double cut2) {
  double Fn[9];
  toNormalised(T, F, Fn);
  ptrdiff_t count = 0;
  for (ptrdiff_t i = 0; i < K; ++i) count += sampsonInPixels(T, Fn, points + 4 * i) < cut2;
  return count;
}

// Tukey's biweight cost of the pixel F at cut2 over the K correspondences, in units of
// cut2 / 6: 1 - (1 - e / cut2)^3 within the cut, 1 past it.
double biweightCost(const double *points, ptrdiff_t K, const Normalisation &T, const double *F,
                    double cut2) {
  double Fn[9];
  toNormalised(T, F, Fn);
  double cost = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    double e = sampsonInPixels(T, Fn, points + 4 * i);
    double u = e < cut2 ? 1 - e / cut2 : 0;
    cost += 1 - u * u * u;
  }
  return cost;
}

// A biweight fit at the cut from another start: the biweight's local minimum is the one its
// start lies in, and the least-squares fit it started from is pulled by the outliers just
// inside the threshold, which a few inliers are not. The starts are least-squares fits of
// disjoint runs of kStartSize of the correspondences within the cut (in random order, as
// collected); the one of lowest biweight cost is refined, and replaces F if it ends lower.
void refitFromInlierRuns(const double *points, ptrdiff_t K, const Normalisation &T, double cut2,
                         int iterations, double *F) {
  double Fn[9], start[9];
  toNormalised(T, F, Fn);
  double startCost = INFINITY;
  ptrdiff_t i = 0;
  for (int run = 0; run < kStarts; ++run) {
    double normal[81] = {0};
    DesignRows rows;
    rows.count = 0;
    int used = 0;
    for (; i < K && used < kStartSize; ++i) {
      const double *p = points + 4 * i;
      if (!(sampsonInPixels(T, Fn, p) < cut2)) continue;
      addDesignRow(rows, normal, p[0], p[1], p[2], p[3], 1);
      ++used;
    }
    if (used < kStartSize) break;
    flushDesignRows(rows, normal);
    double Gn[9], G[9];
    if (!solveNormalMatrix(normal, Gn)) continue;
    toPixels(T, Gn, G);
    if (!normaliseFrobenius(G)) continue;
    double cost = biweightCost(points, K, T, G, cut2);
    if (!(cost < startCost)) continue;
    startCost = cost;
    Matrix3Map{start} = ConstMatrix3Map{G};
  }
  if (!(startCost < INFINITY)) return;
  refineRank2Tukey(points, K, T, cut2, iterations, start);
  if (biweightCost(points, K, T, start, cut2) < biweightCost(points, K, T, F, cut2))
    Matrix3Map{F} = ConstMatrix3Map{start};
}

// sqrt(n) times the mean change of the signed Sampson distance of the n inliers of F
// (within threshold2) from F to G, over their deviation sigma: about 1 where G is another
// consistent fit of the same Gaussian inliers, of order sqrt(n) where G lies in another
// basin. The sign of G is the one nearer F.
double movedBy(const double *points, ptrdiff_t K, const Normalisation &T, const double *F,
               const double *G, double threshold2, double sigma) {
  double Fn[9], Gn[9];
  toNormalised(T, F, Fn);
  toNormalised(T, G, Gn);
  double same = 0, opposite = 0;
  ptrdiff_t n = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    const double *p = points + 4 * i;
    const double n1[3] = {p[0], p[1], 1}, n2[3] = {p[2], p[3], 1};
    double g, e = sampsonResidual(T, Fn, n1, n2, g);
    if (!(e * e < threshold2 * g)) continue;
    double h, f = sampsonResidual(T, Gn, n1, n2, h);
    double r = e / sqrt(g), s = f / sqrt(h);
    same += fabs(s - r);
    opposite += fabs(s + r);
    ++n;
  }
  if (n == 0 || !(sigma > 0)) return 0;
  return (same < opposite ? same : opposite) / sqrt(static_cast<double>(n)) / sigma;
}

// Inliers without a heavy tail past three deviations may still mix a core with matches
// spread evenly over the band, random ones or those of a second motion, which MSAC and the
// least squares weight fully; their optimum drifts towards them, and the F that spreads the
// residuals evenly over the band can even beat the core's. The fit of a loss like MAGSAC++'s,
// whose weights fall steadily over the band, is kept only where it moves the model by far
// more than Gaussian noise would move one fit of the inliers from another. trial: the fit on
// the first columns, or NaN where it made no step.
bool refitMarginally(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
                     int iterations, double *F, double *trial) {
  // Decided on the first columns (in random order): a move into another basin shows there as
  // well, and Gaussian inliers, the common case, pay for one fit of a bounded size only.
  ptrdiff_t n = K < kMarginalColumns ? K : kMarginalColumns;
  double G[9];
  Matrix3Map{G} = ConstMatrix3Map{F};
  trial[0] = NAN;
  if (refineRank2Marginal(points, n, T, threshold2, kMarginalTrial, G) == 0) return false;
  Matrix3Map{trial} = ConstMatrix3Map{G};
  double sigma = inlierDeviation(points, n, T, F, threshold2, nullptr);
  if (!(movedBy(points, n, T, F, G, threshold2, sigma) > kMoved)) return false;
  if (K > kMarginalCheck) {
    refineRank2Marginal(points, kMarginalCheck, T, threshold2, kMarginalTrial, G);
    sigma = inlierDeviation(points, kMarginalCheck, T, F, threshold2, nullptr);
    if (!(movedBy(points, kMarginalCheck, T, F, G, threshold2, sigma) > kConfirmed)) return false;
  }
  refineRank2Marginal(points, K, T, threshold2, iterations, G);
  // Confirmed on all of them, with a margin: under Gaussian noise the figure stays near 1
  // however many there are (below 3.5 over 120 synthetic scenes of 400 to 10000
  // correspondences, where a fit that moves further is a worse one), past another basin it
  // grows with their root (8 to 11 on most real pairs with random matches added).
  sigma = inlierDeviation(points, K, T, F, threshold2, nullptr);
  if (!(movedBy(points, K, T, F, G, threshold2, sigma) > kConfirmed)) return false;
  Matrix3Map{F} = ConstMatrix3Map{G};
  return true;
}

// The biweight rounds at three deviations, then the restart from runs of the inliers; returns
// the rounds that changed F.
int fitAtScale(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
               int iterations, double *F) {
  const double threshold = sqrt(threshold2);
  double cut = threshold;
  int rounds = 0;
  for (int round = 0; round < kRounds; ++round) {
    double next = kScaleCut * inlierDeviation(points, K, T, F, threshold2, nullptr);
    if (!(next > 0)) break;
    if (next > threshold) next = threshold;
    if (countWithin(points, K, T, F, next * next) < kMinInliers) break;
    bool settled = fabs(next - cut) <= kSettled * next;
    cut = next;
    if (refineRank2Tukey(points, K, T, cut * cut, iterations, F) > 0) ++rounds;
    if (settled) break;
  }
  if (rounds > 0) refitFromInlierRuns(points, K, T, cut * cut, iterations, F);
  return rounds;
}

// The log-likelihood of the signed Sampson distances r of the K correspondences under the
// pixel F, each clipped to the band of kBand thresholds, as a mixture of a Gaussian core and
// outliers uniform over the band, the core's share and deviation fitted by
// expectation-maximisation from the inliers' robust deviation: how well F explains the data,
// by no loss that any of the fits minimises, and raised by a narrower core of as many
// correspondences. `beyond` more lie past the band (outliers to every F near this one).
// The |r| come counted into kLikelihoodBins over the band (BandCounts), so that each step
// costs a pass over the bins, not over the correspondences; and the Gaussian's factor at
// the bins' centres r_b = (b + 1/2) w comes from a recurrence, not from an exp a bin: from
// one bin to the next it gains exp(s w^2 (2b + 2)) for s = -1 / (2 sigma^2), and that gain
// itself gains exp(2 s w^2).
double mixtureLikelihood(const BandCounts &counts, double threshold2) {
  const double *bins = counts.bins;
  const double band = kBand * sqrt(threshold2), width = band / kLikelihoodBins;
  double all = 0;
  for (int b = 0; b <= kLikelihoodBins; ++b) all += bins[b];
  const double uniform = 1 / (2 * band), least = kLeastDeviation * sqrt(threshold2);
  // The start: the robust deviation of those within the threshold, from the bins.
  double within = 0, below = 0, sigma = least;
  for (int b = 0; b < kLikelihoodBins / kBand; ++b) within += bins[b];
  for (int b = 0; b < kLikelihoodBins / kBand; ++b) {
    below += bins[b];
    if (2 * below < within) continue;
    sigma = kMedianToDeviation * (b + 0.5) * width;
    break;
  }
  if (!(sigma > least)) sigma = least;
  double share = 0.5;
  for (int step = 0;; ++step) {
    const double density = share / (sigma * kRootTwoPi), outlier = (1 - share) * uniform;
    const double spread = -0.5 / (sigma * sigma), unit = spread * width * width;
    double weights = 0, squares = 0, likelihood = 0;
    double factor = exp(0.25 * unit), gain = exp(2 * unit), gainOfGain = gain;
    for (int b = 0; b <= kLikelihoodBins; ++b) {
      double r = b < kLikelihoodBins ? (b + 0.5) * width : band;
      double core = density * (b < kLikelihoodBins ? factor : exp(spread * r * r));
      factor *= gain;
      gain *= gainOfGain;
      if (bins[b] == 0) continue;
      double both = core + outlier;
      if (step == kMixtureSteps) likelihood += bins[b] * log(both);
      weights += bins[b] * (core / both);
      squares += bins[b] * (core / both) * r * r;
    }
    if (step == kMixtureSteps || !(weights > 0)) return likelihood;
    share = weights / all;
    if (share > kMostShare) share = kMostShare;
    sigma = sqrt(squares / weights);
    if (!(sigma > least)) sigma = least;
  }
}

// The mixture likelihood of the K correspondences, and `beyond` more, under the pixel G.
double likelihoodUnder(const double *points, ptrdiff_t K, ptrdiff_t beyond, const Normalisation &T,
                       const double *G, double threshold2) {
  double Gn[9];
  toNormalised(T, G, Gn);
  const double width = kBand * sqrt(threshold2) / kLikelihoodBins;
  BandCounts counts;
  for (int b = 0; b < kLikelihoodBins; ++b) counts.bins[b] = 0;
  counts.bins[kLikelihoodBins] = static_cast<double>(beyond);
  for (ptrdiff_t i = 0; i < K; ++i) {
    double at = sqrt(sampsonInPixels(T, Gn, points + 4 * i)) / width;
    counts.bins[at < kLikelihoodBins ? static_cast<int>(at) : kLikelihoodBins] += 1;
  }
  return mixtureLikelihood(counts, threshold2);
}

// Inliers without a tail past three deviations may still hold a core narrower than the
// least-squares fit shows: on a chessboard, a wrong match that the truncated cost takes in
// at the price of a right one, the fit spreading the residuals evenly to accommodate it.
// The fit at three deviations finds the core; it replaces F where it explains the data
// better. Tried first as one biweight round of a few steps on the first columns (in random
// order), judged on all (a fit to a part of them would explain that part better than F,
// fitted to all, however alike the two), which Gaussian inliers, the common case, end with;
// then the full fit. atLeast: the likelihood under F.
int refitIfLikelier(const double *points, ptrdiff_t K, ptrdiff_t beyond, const Normalisation &T,
                    double threshold2, int iterations, double atLeast, double *F) {
  ptrdiff_t n = K < kLikelihoodColumns ? K : kLikelihoodColumns;
  double cut = kScaleCut * inlierDeviation(points, n, T, F, threshold2, nullptr);
  if (!(cut > 0)) return 0;
  if (cut * cut > threshold2) cut = sqrt(threshold2);
  if (countWithin(points, n, T, F, cut * cut) < kMinInliers) return 0;
  double G[9];
  Matrix3Map{G} = ConstMatrix3Map{F};
  if (refineRank2Tukey(points, n, T, cut * cut, kTrialSteps, G) == 0) return 0;
  if (!(likelihoodUnder(points, K, beyond, T, G, threshold2) > atLeast + kTrialLikelier)) return 0;
  int rounds = fitAtScale(points, K, T, threshold2, iterations, G);
  if (!(likelihoodUnder(points, K, beyond, T, G, threshold2) > atLeast + kLikelier)) return 0;
  Matrix3Map{F} = ConstMatrix3Map{G};
  return rounds + 1;
}

}  // namespace

double inlierDeviation(const double *points, ptrdiff_t K, const Normalisation &T, const double *F,
                       double threshold2, ptrdiff_t *count) {
  double Fn[9];
  toNormalised(T, F, Fn);
  ptrdiff_t bins[kBins];
  double width = sqrt(threshold2);
  ptrdiff_t n = histogram(points, K, T, Fn, threshold2, 0, width, bins);
  if (count) *count = n;
  if (n == 0) return NAN;
  ptrdiff_t rank = (n - 1) / 2, before = 0;
  int coarse = binOfRank(bins, rank, before);
  double low = coarse * (width / kBins);
  width /= kBins;
  histogram(points, K, T, Fn, threshold2, low, width, bins);
  int fine = binOfRank(bins, rank, before);
  return kMedianToDeviation * (low + (fine + 0.5) * (width / kBins));
}

int refineAtNoiseScale(const double *points, ptrdiff_t K, ptrdiff_t beyond, const Normalisation &T,
                       double threshold2, int iterations, double *F) {
  BandCounts atF;  // F's residuals, from each test of the tail
  if (!heavyTail(points, K, beyond, T, F, threshold2, atF)) {
    double trial[9];
    if (!refitMarginally(points, K, T, threshold2, iterations, F, trial)) {
      // F as it was: the marginal loss's trial fit foretells whether the biweight's can win.
      double atLeast = mixtureLikelihood(atF, threshold2);
      if (isnan(trial[0]) ||
          !(likelihoodUnder(points, K, beyond, T, trial, threshold2) > atLeast + kForetold))
        return 0;
      return refitIfLikelier(points, K, beyond, T, threshold2, iterations, atLeast, F);
    }
    if (!heavyTail(points, K, beyond, T, F, threshold2, atF))
      return 1 + refitIfLikelier(points, K, beyond, T, threshold2, iterations,
                                 mixtureLikelihood(atF, threshold2), F);
    return 1 + fitAtScale(points, K, T, threshold2, iterations, F);
  }
  return fitAtScale(points, K, T, threshold2, iterations, F);
}
