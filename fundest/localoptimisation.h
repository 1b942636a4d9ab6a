// Local optimisation of a new best candidate (LO-RANSAC): iteratively reweighted eight-point,
// inner samples of the inliers, and Levenberg-Marquardt on the truncated Sampson cost.
#ifndef FUNDEST_LOCALOPTIMISATION_H
#define FUNDEST_LOCALOPTIMISATION_H

#include <stddef.h>

#include "correspondences.h"

// From the pixel F, a few rounds of the weighted eight-point method on the correspondences
// of C whose Sampson error is below a threshold shrinking to threshold2, each weighted by
// its Tukey weight divided by the Sampson gradient of the previous round, so that the
// algebraic fit approaches the Sampson fit; then least-squares fits to ten disjoint runs of
// 14 of its inliers, the best of them reweighted likewise and kept if its truncated cost is
// lower; then Levenberg-Marquardt steps on the truncated Sampson cost (refineRank2).
// Reads at most `limit` columns of C, and at most 500 (they are in random order). Writes the
// result to Fout (pixels, unit norm); false when no fit was made.
bool locallyOptimise(const Correspondences &C, ptrdiff_t limit, double threshold2, const double *F,
                     double *Fout);

// From an optimised F: the rounds of the weighted eight-point method and the
// Levenberg-Marquardt steps again, as locallyOptimise reads them; their wide rounds take in
// the inliers just past the threshold that held F in a local minimum. False when no fit was
// made.
bool reoptimise(const Correspondences &C, ptrdiff_t limit, double threshold2, const double *F,
                double *Fout);

#endif
