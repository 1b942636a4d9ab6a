// The relative pose of two calibrated views, camera 2 = [R | t] with X2 = R X1 + t, |t| = 1,
// and its essential matrix in our convention, x1' * E * x2 = 0: E = ([t]x R)'.
#ifndef ESSEST_POSE_H
#define ESSEST_POSE_H

#include <stddef.h>

struct Pose {
  double R[9];  // column-major rotation
  double t[3];  // unit translation direction
};

// E = ([t]x R)', of unit Frobenius norm when |t| = 1 up to sqrt(2): singular values 1, 1, 0.
void essentialOfPose(const Pose &pose, double E[9]);

// One of the four poses whose essential matrix is E up to scale and sign (the one of them
// with the points in front is not chosen: any of them parameterises E alike). false where
// E's SVD is not finite.
bool poseOfEssential(const double E[9], Pose &pose);

// E projected onto the essential matrices: its two largest singular values made equal, the
// least zero, and unit Frobenius norm. false where E is not finite or zero.
bool projectEssential(double E[9]);

// Whether the calibrated correspondence x = (x1, y1, x2, y2) is in front of both cameras under
// pose: the depths d1 and d2 of d2 (x2, y2, 1) = d1 R (x1, y1, 1) + t both positive. Rays that
// meet at infinity (parallel) count as not in front.
bool inFront(const Pose &pose, const double *x);

// Of the four poses of pose's essential matrix (t or -t, R or R turned half a turn about t),
// the one with the most of the K calibrated correspondences (4 a column) in front, into
// pose; the first of those with as many, in that order. Returns how many are in front.
ptrdiff_t poseInFront(const double *points, ptrdiff_t K, Pose &pose);

// The parallax of the K calibrated correspondences under pose's essential matrix: the
// median distance on camera 2's image plane from (x2, y2) to the direction of (x1, y1, 1)
// rotated into camera 2, by whichever of the matrix's two rotations makes it the smaller (the
// rotation the points are in front under). scratch: K doubles.
double medianParallax(const Pose &pose, const double *points, ptrdiff_t K, double *scratch);

// R <- R * exp([w]x).
void rotateBy(Pose &pose, const double w[3]);

#endif
