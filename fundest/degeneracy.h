// Plane degeneracy of a seven-point sample: when five or more of its correspondences lie on
// one scene plane, they are related by a homography H, and the seven-point F is only one of
// a family [e1]x H that all fit the plane; it may still score well. The test follows
// DEGENSAC: a homography compatible with F is fitted to each of five triplets of the sample
// (every five of seven points contain one of them), and the sample is degenerate when one
// of them maps five or more sample points within the threshold. The true F is then found
// from the plane and the correspondences off it (plane and parallax).
#ifndef FUNDEST_DEGENERACY_H
#define FUNDEST_DEGENERACY_H

#include <stddef.h>

#include "correspondences.h"
#include "random.h"
#include "scoring.h"

// U7: the sample, 6-by-7 normalised; Fn its candidate in normalised coordinates; tolerance:
// how far (normalised image-1 units) H * n2 may fall from n1. On true, H (normalised,
// n1 ~ H * n2) is written.
bool planeDegenerate(const double *U7, const double *Fn, double tolerance, double H[9]);

// F = [e1]x H with the epipole e1 drawn from pairs of the first M correspondences of C off
// the plane of H: for each, the line through n1 and H * n2 passes through e1. H is first
// refitted to the correspondences within the tolerance of it, which is also what tells on
// and off apart. Up to `pairs` random pairs; the best by truncated Sampson cost on those M
// goes to F (pixels), and its score on those M (complete, from the first) to *scored if
// given. `offPlane` holds M indices. Returns false when fewer than two correspondences lie
// off the plane.
bool planeAndParallax(const Correspondences &C, ptrdiff_t M, const double *H, double tolerance,
                      double threshold2, int pairs, RandomState &random, ptrdiff_t *offPlane,
                      double *F, Verification *scored = nullptr);

#endif
