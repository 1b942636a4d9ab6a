// The homography through four correspondences: the minimal solver of the homography fits.
#ifndef HOMEST_FOURPOINT_H
#define HOMEST_FOURPOINT_H

// points[k]: the k-th correspondence (x, y, u, v), normalised. H (column-major) with
// (x, y, 1) ~ H (u, v, 1): the null vector of the four's 8-by-9 system (homographyRows) by
// Gaussian elimination with complete pivoting. False when three of them are (nearly)
// collinear, which leaves the system with rank below 8, or a coordinate is not finite.
bool fourPointHomography(const double *const points[4], double H[9]);

#endif
