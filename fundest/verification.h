// Scoring a model on the correspondences: MSAC's truncated Sampson cost
// sum(min(e_i, t^2)), with two early exits for candidates that cannot win: the partial cost
// passing the best model's cost, and Wald's sequential probability ratio test (SPRT) of
// randomized RANSAC, which rejects a model once its run of outliers makes it unlikely to be
// good.
#ifndef FUNDEST_VERIFICATION_H
#define FUNDEST_VERIFICATION_H

#include <stddef.h>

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
  ptrdiff_t inliers;  // inliers among them (Sampson error below t^2)
  ptrdiff_t tested;
  bool complete;  // all M tested; otherwise an early exit stopped it
  bool rejectedBySprt;
};

// Scores the pixel F on the 6-by-M pixel correspondences P, beginning at column `start`
// and wrapping around, with the errors of sampsonErrors. Stops early once the cost exceeds
// `bound`, or when sprt is given and rejects the model.
Verification verifyModel(const double *F, const double *P, ptrdiff_t M, ptrdiff_t start,
                         double threshold2, double bound, const Sprt *sprt);

#endif
