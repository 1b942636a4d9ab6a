#include "fundamentalmodel.h"

#include <math.h>

#include "degeneracy.h"
#include "localoptimisation.h"
#include "matrix3.h"
#include "orientation.h"
#include "sampsonerrors.h"
#include "sevenpoint.h"
#include "verification.h"

namespace {

const ptrdiff_t kLocalOptimisationLimit = 2000;  // columns of P one local optimisation reads
const int kParallaxPairs = 60;
const int kPlaneProbes = 3;        // inlier samples off any plane that clear a model
const int kPlaneProbeLimit = 10;   // inlier samples that test one model at most
const double kPlaneTolerance = 3;  // thresholds: how far off a homography a sample point may be

// Fills U7 with seven distinct inliers of F (error below threshold2), normalised; false
// when they are too rare to find in a few hundred draws.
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

}  // namespace

FundamentalModel::FundamentalModel(const Correspondences &C, double threshold, ptrdiff_t *offPlane)
    : C_(C), threshold_(threshold), threshold2_(threshold * threshold), offPlane_(offPlane) {}

int FundamentalModel::solve(const ptrdiff_t *chosen) {
  for (int k = 0; k < kSampleSize; ++k)
    normalisePoints(C_.T, C_.pixels + 6 * chosen[k], sample_ + 6 * k, sample_ + 6 * k + 3);
  return sevenPointCandidates(sample_, normalised_);
}

void FundamentalModel::candidate(int c, double F[9]) const { toPixels(C_.T, normalised_[c], F); }

bool FundamentalModel::plausible(int c) const {
  return consistentlyOriented(sample_, normalised_[c]);
}

Verification FundamentalModel::verify(const double *F, ptrdiff_t start, double bound,
                                      const Sprt *sprt) const {
  return verifyModel(F, C_.pixels, C_.count, start, threshold2_, bound, sprt);
}

bool FundamentalModel::within(const double *F, ptrdiff_t column) const {
  double error;
  sampsonErrors(F, C_.pixels + 6 * column, 1, &error);
  return error < threshold2_;
}

void FundamentalModel::optimise(Best &found) const {
  double optimised[9];
  if (locallyOptimise(C_, kLocalOptimisationLimit, threshold2_, found.model, optimised))
    keepIfBetter(found, optimised, verify(optimised, 0, found.cost, nullptr));
}

bool FundamentalModel::reoptimise(const double *F, double *out) const {
  return ::reoptimise(C_, kLocalOptimisationLimit, threshold2_, F, out);
}

// The F of plane and parallax from the plane of H (normalised), locally optimised, in place
// of found's when it scores better. From two pairs of correspondences off the plane, that F
// is rough: only its optimised form can be compared with an optimised model.
bool FundamentalModel::tryPlaneAndParallax(const double *H, RandomState &random,
                                           Best &found) const {
  Best parallax;
  parallax.cost = INFINITY;
  // The plane, the points off it and the pairs come from the first columns of P (a random
  // subset): enough for the epipole, at a bounded cost.
  ptrdiff_t subset = C_.count < kLocalOptimisationLimit ? C_.count : kLocalOptimisationLimit;
  Verification v;
  if (!planeAndParallax(C_, subset, H, threshold_ * C_.T.s1, threshold2_, kParallaxPairs, random,
                        offPlane_, parallax.model, &v))
    return false;
  // Its score on all the correspondences: the one it was chosen by where they were all read.
  if (subset < C_.count) v = verify(parallax.model, 0, INFINITY, nullptr);
  parallax.cost = v.cost;
  parallax.inliers = v.inliers;
  optimise(parallax);
  if (!(parallax.cost < found.cost)) return false;
  found = parallax;
  return true;
}

// A plane-degenerate sample: the F of plane and parallax is tried against its candidate.
void FundamentalModel::recoverDegenerate(int c, RandomState &random, Best &found,
                                         SearchReport &report) {
  double H[9];
  if (!planeDegenerate(sample_, normalised_[c], kPlaneTolerance * threshold_ * C_.T.s1, H)) return;
  ++report.degenerateSamples;
  ++report.localOptimisations;
  tryPlaneAndParallax(H, random, found);
}

// The optimised model may be plane-degenerate although its sample was not (a sample with
// few points off the plane can settle on [e]x H): then five of seven of its own inliers are
// likely to lie on the plane, and a better F may come from plane and parallax. The probe's
// tolerance is the inlier threshold: a wider one finds planes in scenes without one. Each
// better F is probed in turn (its plane's homography is the more accurate one);
// kPlaneProbes samples in a row off any plane, or one that gives no better F, end it.
void FundamentalModel::probe(RandomState &random, Best &found, SearchReport &report) {
  const double tolerance = threshold_ * C_.T.s1;
  double Fn[9];
  toNormalised(C_.T, found.model, Fn);
  for (int misses = 0, probes = 0; misses < kPlaneProbes && probes < kPlaneProbeLimit; ++probes) {
    double inlierSample[6 * 7], H[9];
    if (!drawInlierSample(C_.pixels, C_.count, C_.T, found.model, threshold2_, random,
                          inlierSample))
      return;
    if (!planeDegenerate(inlierSample, Fn, tolerance, H)) {
      ++misses;
      continue;
    }
    ++report.degenerateSamples;
    ++report.localOptimisations;
    if (!tryPlaneAndParallax(H, random, found)) return;
    toNormalised(C_.T, found.model, Fn);
    misses = 0;
  }
}
