// A homography between the normalised and the pixel coordinates of robust/normalisation.h.
#ifndef HOMEST_HOMOGRAPHYNORMALISATION_H
#define HOMEST_HOMOGRAPHYNORMALISATION_H

#include "normalisation.h"

// Hn maps normalised image-1 points to normalised image-2 points (n2 ~ Hn n1); H the same
// map in pixels, H = T2^-1 Hn T1, scaled to unit Frobenius norm. Both column-major.
void homographyToPixels(const Normalisation &T, const double *Hn, double *H);

// The inverse: Hn = T2 H T1^-1, unit Frobenius norm.
void homographyToNormalised(const Normalisation &T, const double *H, double *Hn);

#endif
