// Levenberg-Marquardt of the Sampson error in pixels over the essential matrices, on the
// pose: the rotation updated as R * exp([w]x), the translation direction on the unit sphere
// by two steps in its tangent plane; five parameters, the essential matrix's own count.
#ifndef ESSEST_ESSENTIALREFINEMENT_H
#define ESSEST_ESSENTIALREFINEMENT_H

#include <stddef.h>

#include "pose.h"
#include "sampsonpixels.h"

// The weighted sum of Sampson errors (pixels squared) of the K calibrated correspondences
// (x1, y1, x2, y2 a column) under pose, weights[i] each (1 where weights is null), brought
// down by at most `steps` steps; pose is left where the sum is least. Returns that sum.
// rotationOnly keeps the translation direction and fits the rotation alone.
double refineEssential(const double *points, const double *weights, ptrdiff_t K,
                       const PixelGradients &G, int steps, Pose &pose, bool rotationOnly = false);

#endif
