// The robust estimate of a homography between two views from correspondences with gross
// outliers, on the robust search (robust/search.h): four-point samples, MSAC scoring of the
// one-way transfer error with the SPRT, local optimisation of every better candidate, and a
// final Levenberg-Marquardt refinement over the inliers. Deterministic for a given seed.
#ifndef HOMEST_HOMOGRAPHYESTIMATOR_H
#define HOMEST_HOMOGRAPHYESTIMATOR_H

#include <stddef.h>

#include "estimatoroptions.h"

struct HomographyReport {
  int samples;             // four-point samples drawn
  long long models;        // candidate models scored
  int localOptimisations;  // local optimisations run
  int inliers;             // inliers of the final H
  double medianError;      // median one-way transfer distance of the final inliers, pixels
  int rejectedSamples;     // samples that gave no candidate (three points (nearly) collinear)
  int unorientedSamples;   // samples whose four points do not keep their order in both
                           // images, once a model stands (before, they are scored)
  int duplicates;          // finite correspondences that repeat an earlier one exactly
};

enum HomographyStatus {
  kHomographyFound,
  kHomographyTooFewFinite,  // fewer than five correspondences with finite coordinates
  kHomographyNoModel        // no model has five inliers
};

// Doubles of scratch the estimator needs for N correspondences.
size_t homographyScratchSize(ptrdiff_t N);

// U: 6-by-N correspondences (rows x1 y1 w1 x2 y2 w2, w not read, taken as 1), pixels. On
// kHomographyFound, H (column-major) maps image 1 to image 2, u2 ~ H * u1, with unit
// Frobenius norm and its entry of largest magnitude positive; inliers[i] is 1 where the
// one-way transfer distance |u2 - (H u1) / (H u1)_3| is below options.threshold pixels and
// 0 otherwise. The report is always filled.
HomographyStatus estimateHomography(const double *U, ptrdiff_t N, const EstimatorOptions &options,
                                    double *scratch, double H[9], unsigned char *inliers,
                                    HomographyReport &report);

#endif
