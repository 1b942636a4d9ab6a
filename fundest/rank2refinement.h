// Final refinement: nonlinear least squares of the Sampson error in pixels over the inliers,
// with F = U * diag(1, s, 0) * V' and U, V rotations updated by
// exponentials of small rotations (Bartoli and Sturm), so every step keeps rank 2.
#ifndef FUNDEST_RANK2REFINEMENT_H
#define FUNDEST_RANK2REFINEMENT_H

#include <stddef.h>

#include "normalisation.h"

// points: K normalised correspondences, four doubles each (n1x, n1y, n2x, n2y), among them
// the inliers. The cost is truncated, sum(min(e_i, t^2)), so that the inliers are chosen
// anew at every step: a least-squares fit over whichever correspondences are within the
// threshold2 = t^2 of the current F. F: pixels, refined in place by at most `iterations`
// Levenberg-Marquardt steps. Returns the steps taken; F is left as it was when no step
// lowered the cost.
int refineRank2(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
                int iterations, double *F);

// The same with Tukey's biweight of cut c = sqrt(cut2) pixels in place of the truncated cost:
// a least-squares fit that weights each correspondence by (1 - r^2/c^2)^2 within c and
// ignores those past it, reweighted at every step.
int refineRank2Tukey(const double *points, ptrdiff_t K, const Normalisation &T, double cut2,
                     int iterations, double *F);

// The same with a loss like MAGSAC++'s (a residual's weight marginalised over the noise
// deviations up to the one of which the threshold t = sqrt(threshold2) is the 99 % quantile):
// the weight (1 - r^2/t^2)^4, falling smoothly from the core to 0 at t.
int refineRank2Marginal(const double *points, ptrdiff_t K, const Normalisation &T,
                        double threshold2, int iterations, double *F);

#endif
