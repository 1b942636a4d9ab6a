// The point two image points of two cameras come from, when their rays meet.
#ifndef TRIANGULATE_LINEARTRIANGULATION_H
#define TRIANGULATE_LINEARTRIANGULATION_H

// The homogeneous point X (4 entries, unnormalised, any sign) with P1 * X ~ (x1, y1, 1) and
// P2 * X ~ (x2, y2, 1), for 3-by-4 column-major cameras. The four linear equations
// (x * P(3,:) - P(1,:)) * X = 0, (y * P(3,:) - P(2,:)) * X = 0 of the two views have rank
// 3 when the rays meet; X is the generalised cross product of the three of them that span
// the largest volume. The cameras are taken scaled to their largest entries
// (prepareCameras), which makes the four rows of like norms. Rays that coincide (both points at
// the epipoles) leave X = 0, as do equations that overflow to NaN.
void intersectRays(const double *P1, const double *P2, double x1, double y1, double x2, double y2,
                   double X[4]);

#endif
