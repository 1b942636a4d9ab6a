// Final refinement: nonlinear least squares of the Sampson error in pixels over a fixed set
// of correspondences, with F = U * diag(1, s, 0) * V' and U, V rotations updated by
// exponentials of small rotations (Bartoli and Sturm), so every step keeps rank 2.
#ifndef FUNDEST_RANK2REFINEMENT_H
#define FUNDEST_RANK2REFINEMENT_H

#include <stddef.h>

#include "normalisation.h"

// points: K normalised correspondences, four doubles each (n1x, n1y, n2x, n2y). F: pixels,
// refined in place by at most `iterations` Levenberg-Marquardt steps. Returns the steps
// taken; F is left as it was when no step lowered the cost.
int refineRank2(const double *points, ptrdiff_t K, const Normalisation &T, int iterations,
                double *F);

#endif
