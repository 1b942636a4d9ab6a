// The one-way transfer error of a homography: how far H maps a point of image 1 from its
// match in image 2, the error users check an inlier by (OpenCV's ransacReprojThreshold and
// MATLAB's MaxDistance have the same meaning).
#ifndef HOMEST_TRANSFERERRORS_H
#define HOMEST_TRANSFERERRORS_H

// errors[k] = |u2 - (H u1) / (H u1)_3|^2 for the k-th column (x1 y1 w1 x2 y2 w2, w taken as
// 1) of the 6-by-count U, pixels; H column-major with u2 ~ H u1. Infinite or NaN where
// (H u1)_3 is 0. Two correspondences per step with SSE2 where the compiler targets it,
// transferErrorsPortable elsewhere.
void transferErrors(const double *H, const double *U, int count, double *errors);

// The same one correspondence at a time, with each SSE2 lane's operations in their order and
// grouping: bit for bit that path's result, a NaN's sign and payload aside.
void transferErrorsPortable(const double *H, const double *U, int count, double *errors);

#endif
