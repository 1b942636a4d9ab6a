// The final fit at the noise scale of the data rather than at the inlier threshold. The
// least-squares fit of every inlier within the threshold is near-optimal when the residuals
// are Gaussian and the threshold about three deviations of them. Real matches are often
// otherwise: a core at a tenth of a pixel, and wrong or independently moving matches out to
// the threshold, each counting fully in the least squares. So the deviation sigma is
// estimated from the inliers' residuals, and where more of them lie past three sigma than
// Gaussian noise puts there, F is refitted with Tukey's biweight cut at three sigma, sigma
// estimated again from the new F, until it settles.
#ifndef FUNDEST_ROBUSTSCALE_H
#define FUNDEST_ROBUSTSCALE_H

#include <stddef.h>

#include "normalisation.h"

// Robust deviation of the signed Sampson distance r = sqrt(e) of the inliers of the pixel F
// (e below threshold2) among the K normalised correspondences (n1x, n1y, n2x, n2y): 1.4826
// times the median |r|, for Gaussian noise its deviation. count: the inliers. Neither
// stores nor sorts the residuals: the median comes from two passes of a histogram.
double inlierDeviation(const double *points, ptrdiff_t K, const Normalisation &T, const double *F,
                       double threshold2, ptrdiff_t *count);

// The refinement of F (pixels, in place), from the least-squares fit of the inliers among
// the K normalised correspondences: where at least 1 % of the inliers, and 3, lie past
// c = 3 sigma (Gaussian noise: 0.27 %; this test from one pass, the median and the count to
// within t / 256), Levenberg-Marquardt steps (at most `iterations`
// each round) with Tukey's biweight cut at c (at most the threshold), then sigma and c again,
// at most three rounds; then the biweight fit from the least-squares fit of a run of 14 of
// the inliers with the lowest biweight cost of ten, kept if it ends lower. Without such a
// tail, the fit of a loss like MAGSAC++'s (weights (1 - e/t^2)^4) replaces F where it moves
// the inliers' signed distances by more than 4 sigma / sqrt(n) on average (tried on the first
// 250 correspondences at 3, confirmed on all), followed by the biweight rounds if the new F has
// the tail. Without the tail after that, the biweight rounds at three deviations replace F
// where they make the data likelier, as a Gaussian core and uniform outliers over a band of
// twice the threshold (each fit's core fitted to its residuals), by more than a factor e^5
// (tried as one round on the first 250 at e^2, where the marginal loss's trial fit makes
// them likelier by e or more); `beyond` more correspondences than the K lie past that band.
// Otherwise F is left as it is. Returns the fits that changed F.
int refineAtNoiseScale(const double *points, ptrdiff_t K, ptrdiff_t beyond, const Normalisation &T,
                       double threshold2, int iterations, double *F);

#endif
