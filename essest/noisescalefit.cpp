#include "noisescalefit.h"

#include <math.h>

#include "essentialrefinement.h"

namespace {

const double kScaleCut = 3;  // the biweight's cut, in deviations
// Gaussian residuals put 0.27 % of the inliers past three deviations and 2e-9 past six. The
// fit changes where at least kTailShare of them, and kTailCount, lie past three, or any past
// six: then least squares is not the efficient fit, and the biweight is.
const double kTailShare = 0.01;
const ptrdiff_t kTailCount = 3;
const double kFarCut = 6;
const int kRounds = 3;         // fits at a new sigma, at most
const double kSettled = 0.05;  // a change of the cut below this share ends the rounds
const ptrdiff_t kMinFit = 6;   // correspondences of nonzero weight a fit of five parameters takes

// The Sampson errors (pixels squared) of the K correspondences under pose into errors.
void errorsOf(const double *points, ptrdiff_t K, const PixelGradients &G, const Pose &pose,
              double *errors) {
  double E[9];
  essentialOfPose(pose, E);
  for (ptrdiff_t i = 0; i < K; ++i) errors[i] = sampsonPixels(G, E, points + 4 * i);
}

// The squared deviation of the errors below threshold2 (squaredDeviationOf), from a copy of
// them in spare; 0 where there are none. count: their number.
double deviation2(const double *errors, ptrdiff_t K, double threshold2, double *spare,
                  ptrdiff_t &count) {
  count = 0;
  for (ptrdiff_t i = 0; i < K; ++i)
    if (errors[i] < threshold2) spare[count++] = errors[i];
  return count > 0 ? squaredDeviationOf(spare, count) : 0;
}

// Whether the errors below threshold2 have more past the cut than Gaussian noise of
// deviation sigma (sigma2 its square) gives.
bool heavyTail(const double *errors, ptrdiff_t K, double threshold2, double sigma2,
               ptrdiff_t count) {
  const double cut2 = kScaleCut * kScaleCut * sigma2, far2 = kFarCut * kFarCut * sigma2;
  ptrdiff_t tail = 0, far = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    if (!(errors[i] < threshold2)) continue;
    tail += errors[i] >= cut2;
    far += errors[i] >= far2;
  }
  return far > 0 || (tail >= kTailCount &&
                     static_cast<double>(tail) >= kTailShare * static_cast<double>(count));
}

}  // namespace

bool heavierTailThanGaussian(const double *points, ptrdiff_t K, const PixelGradients &G,
                             double threshold2, const Pose &pose, double *work) {
  double *errors = work, *spare = work + K;
  errorsOf(points, K, G, pose, errors);
  ptrdiff_t count;
  const double sigma2 = deviation2(errors, K, threshold2, spare, count);
  return heavyTail(errors, K, threshold2, sigma2, count);
}

void refitAtNoiseScale(const double *points, ptrdiff_t K, const PixelGradients &G,
                       double threshold2, int steps, double *work, Pose &pose) {
  double *errors = work, *weights = work + K;
  double previousCut2 = 0;
  for (int round = 0; round < kRounds; ++round) {
    errorsOf(points, K, G, pose, errors);
    ptrdiff_t count;
    double cut2 = kScaleCut * kScaleCut * deviation2(errors, K, threshold2, weights, count);
    if (cut2 > threshold2) cut2 = threshold2;
    if (!(cut2 > 0)) break;  // every inlier fitted exactly already
    if (round > 0 && fabs(sqrt(cut2) - sqrt(previousCut2)) < kSettled * sqrt(previousCut2)) break;
    previousCut2 = cut2;
    // Tukey's biweight as reweighted least squares: the weight of a squared error e is
    // (1 - e / c^2)^2 within the cut, 0 past it.
    ptrdiff_t weighted = 0;
    for (ptrdiff_t i = 0; i < K; ++i) {
      const double u = errors[i] < cut2 ? 1 - errors[i] / cut2 : 0;
      weights[i] = u * u;
      weighted += u > 0;
    }
    if (weighted < kMinFit) break;
    refineEssential(points, weights, K, G, steps, pose);
  }
}
