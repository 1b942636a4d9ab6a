// The final fit at the noise scale of the data rather than at the inlier threshold. The
// least-squares fit of every inlier within the threshold is near-optimal when the residuals
// are Gaussian and the threshold about three deviations of them; a few false inliers inside
// the threshold (random matches that happen to lie near their epipolar lines) then count
// little. Where the inliers' residuals are much smaller than the threshold, those few count
// fully and pull the fit: data without noise is fitted to a tenth of a pixel, not exactly.
// So the deviation sigma is estimated from the inliers' residuals, and where more of them lie
// past three sigma than Gaussian noise puts there, or any past six, the pose is refitted with
// Tukey's biweight cut at three sigma, sigma estimated again from the new pose, until it
// settles.
#ifndef ESSEST_NOISESCALEFIT_H
#define ESSEST_NOISESCALEFIT_H

#include <stddef.h>

#include <algorithm>

#include "pose.h"
#include "sampsonpixels.h"

// The squared Gaussian deviation of count squared errors (count > 0), which are reordered:
// (1.4826 median |r|)^2, sigma = 1.4826 median |r| for r ~ N(0, sigma^2).
inline double squaredDeviationOf(double *errors, ptrdiff_t count) {
  const double kMedianToDeviation = 1.4826;
  double *middle = errors + (count - 1) / 2;
  std::nth_element(errors, middle, errors + count);
  return kMedianToDeviation * kMedianToDeviation * *middle;
}

// Whether the residuals under pose of the K calibrated correspondences (x1, y1, x2, y2 a
// column) within threshold2 have a heavier tail than Gaussian noise. work: 2 * K doubles.
bool heavierTailThanGaussian(const double *points, ptrdiff_t K, const PixelGradients &G,
                             double threshold2, const Pose &pose, double *work);

// The refit of pose over those correspondences, in place; at most `steps`
// Levenberg-Marquardt steps in each of at most three rounds. work: 2 * K doubles.
void refitAtNoiseScale(const double *points, ptrdiff_t K, const PixelGradients &G,
                       double threshold2, int steps, double *work, Pose &pose);

#endif
