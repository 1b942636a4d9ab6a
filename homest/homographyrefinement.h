// The final fit of a homography over its inliers: the Sampson error of the homography (the
// first-order distance of a correspondence to the nearest pair of points that H maps onto
// each other, with noise in both images), minimised by iteratively reweighted least squares.
#ifndef HOMEST_HOMOGRAPHYREFINEMENT_H
#define HOMEST_HOMOGRAPHYREFINEMENT_H

#include <stddef.h>

#include "normalisation.h"

// points: K normalised correspondences (x2, y2, x1, y1); H (pixels, u2 ~ H u1, unit norm)
// is refined in place on those whose Sampson error is below threshold2 (squared pixels) as
// H moves, for at most `steps` reweightings, each kept only where it lowers the truncated
// cost sum(min(e, threshold2)). Returns the steps kept.
int refineHomography(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
                     int steps, double *H);

#endif
