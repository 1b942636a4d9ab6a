// Two-view triangulation of every correspondence: the optimal correction onto the epipolar
// constraint, the rays of the corrected points intersected, the point's reprojection error
// and whether it lies in front of both cameras.
#ifndef TRIANGULATE_TRIANGULATION_H
#define TRIANGULATE_TRIANGULATION_H

#include <stddef.h>

#include "cameras.h"

// For correspondence i of the 6-by-N U (x1, y1, w1, x2, y2, w2; w1 and w2 never read):
// X[3i..3i+2], the point; errors[i], sqrt((d1^2 + d2^2) / 2) with d1, d2 the distances of
// the point's projections from (x1, y1) and (x2, y2), in pixels; inFront[i], 1 when the
// point has positive depth in both cameras. A correspondence with a non-finite coordinate
// gets NaN for X and error, 0 for inFront. A point whose homogeneous w is zero, or whose
// division by w overflows, gets NaN for X and 0 for inFront; its error is that of the
// homogeneous point, which still projects. errors and inFront may be null: not written.
void triangulatePoints(const CameraPair &cameras, const double *U, ptrdiff_t N, double *X,
                       double *errors, unsigned char *inFront);

#endif
