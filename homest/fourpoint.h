// The homography through four correspondences: the minimal solver of the homography fits.
#ifndef HOMEST_FOURPOINT_H
#define HOMEST_FOURPOINT_H

// points[k]: the k-th correspondence (x, y, u, v), normalised. H (column-major, unit
// Frobenius norm) with (x, y, 1) ~ H (u, v, 1), in closed form: B inv(A), A and B the maps of
// the projective basis onto the four points of each image. False when three of the four are
// (nearly) collinear in either image, or a coordinate is not finite.
bool fourPointHomography(const double *const points[4], double H[9]);

#endif
