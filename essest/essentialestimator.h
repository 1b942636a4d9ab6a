// The robust estimate of the essential matrix of two calibrated views from correspondences
// with gross outliers, on the robust search (robust/search.h): five-point samples of
// calibrated points, MSAC scoring of the Sampson error in pixels with the SPRT, local
// optimisation of every better candidate, and a final Levenberg-Marquardt refinement on the
// essential matrices over the inliers. Deterministic for a given seed.
#ifndef ESSEST_ESSENTIALESTIMATOR_H
#define ESSEST_ESSENTIALESTIMATOR_H

#include <stddef.h>

#include "estimatoroptions.h"

struct EssentialReport {
  int samples;             // five-point samples drawn
  long long models;        // candidate models scored
  int localOptimisations;  // local optimisations run
  int inliers;             // inliers of the final E
  double medianError;      // median Sampson distance of the final inliers, pixels
  int rejectedSamples;     // samples that gave no real solution
  int duplicates;          // finite correspondences that repeat an earlier one exactly
};

enum EssentialStatus {
  kEssentialFound,
  kEssentialTooFewFinite,  // fewer than five correspondences with finite coordinates
  kEssentialNoModel        // no model has five inliers
};

// Doubles of scratch the estimator needs for N correspondences.
size_t essentialScratchSize(ptrdiff_t N);

// U: 6-by-N correspondences (rows x1 y1 w1 x2 y2 w2, w not read, taken as 1), pixels; K1,
// K2: the views' calibrations, column-major, upper triangular with K(3,3) = 1 and nonzero
// K(1,1), K(2,2) (checked by the caller). On kEssentialFound, E (column-major) satisfies
// x1' E x2 = 0 for x = inv(K) * u, with singular values 1/sqrt(2), 1/sqrt(2), 0 and its
// entry of largest magnitude positive; inliers[i] is 1 where the Sampson error of column i
// under F = inv(K1)' * E * inv(K2) is below options.threshold^2 and 0 otherwise. The
// report is always filled.
EssentialStatus estimateEssential(const double *U, ptrdiff_t N, const double K1[9],
                                  const double K2[9], const EstimatorOptions &options,
                                  double *scratch, double E[9], unsigned char *inliers,
                                  EssentialReport &report);

#endif
