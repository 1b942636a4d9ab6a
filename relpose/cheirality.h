// Which side of the two cameras a correspondence's point lies on, under one relative pose:
// camera 1 is [I | 0] and camera 2 [R | t], so a point X of camera 1's frame is R * X + t in
// camera 2's. Matrices are nine doubles in column-major order.
#ifndef RELPOSE_CHEIRALITY_H
#define RELPOSE_CHEIRALITY_H

// Rays closer to parallel than this angle (its sine, radians) meet at infinity: their depths
// are not determined, only whether both point the same way.
const double kParallelRays = 1e-9;

// The calibrated ray K \ (x, y, 1) of pixel (x, y), for K upper triangular with K(3,3) = 1
// and nonzero K(1,1), K(2,2), scaled so that its largest entry's magnitude is 1 (its depth
// entry is positive). False, leaving ray undefined, when it is not finite.
bool calibratedRay(double x, double y, const double K[9], double ray[3]);

// Whether the point seen along ray a from camera 1 and along ray b from camera 2 (each in its
// own camera's frame, depth entry positive) is in front of both: the depths at which the two
// rays come closest are both positive. Rays parallel to within kParallelRays count as in
// front when they point the same way (a point at infinity ahead of both cameras), whatever
// the sign of t.
bool inFrontOfBoth(const double R[9], const double t[3], const double a[3], const double b[3]);

#endif
