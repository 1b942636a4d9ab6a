// The two cameras of a triangulation, checked and prepared once a call: each scaled to its
// largest entry, the fundamental matrix between them, and the sign that makes depths
// independent of a camera matrix's own sign.
#ifndef TRIANGULATE_CAMERAS_H
#define TRIANGULATE_CAMERAS_H

struct CameraPair {
  double P1[12], P2[12];  // 3-by-4, column-major, each divided by its largest |entry|
  double F[9];            // u1' * F * u2 = 0, unit Frobenius norm, column-major
  double sign1, sign2;    // sign(det(P(:, 1:3))): 0 for a camera whose centre is at infinity
};

enum CameraPairStatus {
  kCamerasFine,
  kCamera1NotFinite,
  kCamera2NotFinite,
  kCamera1RankDeficient,
  kCamera2RankDeficient,
  kCamerasShareCentre,
};

// A camera matrix has rank 3 when its least singular value exceeds this times its largest.
const double kRankTolerance = 1e-12;
// The two centres are one when their unit homogeneous vectors differ by no more than this.
const double kCentreTolerance = 1e-12;

// Checks the 3-by-4 column-major cameras in that order (finite, rank 3 each, distinct
// centres) and, when all hold, fills `pair`.
CameraPairStatus prepareCameras(const double *P1, const double *P2, CameraPair &pair);

// The fundamental matrix of two 3-by-4 cameras in the convention u1' * F * u2 = 0, unscaled:
// F(i, j) = (-1)^(i+j) det([P1 without row i; P2 without row j]). It is zero when the
// centres coincide.
void fundamentalFromCameras(const double *P1, const double *P2, double F[9]);

// The homogeneous centre of a rank-3 camera: its unit null vector, P * C = 0.
void cameraCentre(const double *P, double C[4]);

#endif
