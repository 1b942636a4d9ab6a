// Whether the inliers determine F. When one homography explains (nearly) all of them (the
// points lie on one scene plane, or the camera only rotated), every F = [e]x H fits them as
// well as the true one: the inliers leave the epipole free, and the F found is one of many.
// As in two-view classifications that compare a homography's inliers with F's, the
// homography is fitted robustly to F's inliers and its inliers counted.
#ifndef FUNDEST_HOMOGRAPHYFIT_H
#define FUNDEST_HOMOGRAPHYFIT_H

#include <stddef.h>

#include "normalisation.h"
#include "random.h"

// points: n normalised correspondences (n1x, n1y, n2x, n2y), a random sample of F's inliers.
// True when a homography n1 ~ H n2 (column-major, normalised) explains half of them or more
// within threshold2 (squared pixels: its Sampson error, the two images scaled by T); H is
// then the one found that explains the most: the best of a bounded number of four-point
// samples, refitted by least squares to its inliers.
bool dominantHomography(const double *points, ptrdiff_t n, const Normalisation &T,
                        double threshold2, RandomState &random, double H[9]);

// How many of the K points lie within threshold2 of H.
ptrdiff_t homographyInliers(const double *H, const double *points, ptrdiff_t K,
                            const Normalisation &T, double threshold2);

#endif
