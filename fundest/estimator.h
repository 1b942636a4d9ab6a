// The robust estimate of a fundamental matrix from correspondences with gross outliers:
// seven-point samples scored by MSAC with an SPRT early exit, local optimisation of every
// new best model, a plane-degeneracy test, and a final rank-2 refinement of the Sampson
// error over the inliers. Deterministic for a given seed.
#ifndef FUNDEST_ESTIMATOR_H
#define FUNDEST_ESTIMATOR_H

#include <stddef.h>

#include "estimatoroptions.h"  // threshold: pixels of sqrt(Sampson error)

struct EstimatorReport {
  int samples;             // seven-point samples drawn
  long long models;        // candidate models scored (up to three a sample)
  int localOptimisations;  // local optimisations run
  int degenerateSamples;   // samples found plane-degenerate
  int inliers;             // inliers of the final F
  double medianError;      // median sqrt(Sampson error) of the final inliers, pixels
  int rejectedSamples;     // samples that gave no candidate (rank below 7: repeated or
                           // collinear points, or coordinates too large to solve with)
  int unorientedSamples;   // samples whose every candidate breaks the oriented constraint
  int duplicates;          // finite correspondences that repeat an earlier one exactly
  int homographyInliers;   // distinct inliers of F that one homography also explains
  bool determined;         // false when that homography explains nearly all of them
};

enum EstimatorStatus {
  kEstimateFound,
  kTooFewFinite,  // fewer than eight correspondences with finite coordinates
  kNoModel        // no model has eight inliers
};

// Doubles of scratch the estimator needs for N correspondences.
size_t estimatorScratchSize(ptrdiff_t N);

// U: 6-by-N correspondences (rows x1 y1 w1 x2 y2 w2, w not read, taken as 1), pixels,
// with u1' * F * u2 = 0. scratch: estimatorScratchSize(N) doubles. On kEstimateFound, F is
// the rank-2 estimate (column-major, unit Frobenius norm, its entry of largest magnitude
// positive), inliers[i] is 1 for each inlier and 0 otherwise. The report is always filled.
EstimatorStatus estimateFundamental(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double F[9], unsigned char *inliers,
                                    EstimatorReport &report);

#endif
