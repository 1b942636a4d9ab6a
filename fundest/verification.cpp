#include "verification.h"

#include <math.h>

#include "sampsonerrors.h"

void updateSprt(Sprt &sprt, double costOfModel, double modelsPerSample) {
  double e = sprt.epsilon, d = sprt.delta;
  sprt.enabled = e > d && e < 1 && d > 0;
  if (!sprt.enabled) return;
  sprt.inlierStep = log(d / e);
  sprt.outlierStep = log((1 - d) / (1 - e));
  double C = (1 - d) * sprt.outlierStep + d * sprt.inlierStep;
  double K = costOfModel * C / modelsPerSample;
  double A = K + 1;
  for (int k = 0; k < 10; ++k) A = K + 1 + log(A);
  sprt.logA = log(A);
}

Verification verifyModel(const double *F, const double *P, ptrdiff_t M, ptrdiff_t start,
                         double threshold2, double bound, const Sprt *sprt) {
  // Errors are computed a block at a time, so that an early exit wastes little.
  const int kBlock = 16;
  double errors[kBlock];
  Verification v{0, 0, 0, false, false};
  double logRatio = 0;
  ptrdiff_t i = start;
  while (v.tested < M) {
    ptrdiff_t count = M - i < kBlock ? M - i : kBlock;
    if (count > M - v.tested) count = M - v.tested;
    sampsonErrors(F, P + 6 * i, static_cast<int>(count), errors);
    // Without branches on the inlier test: inliers and outliers come in random order, and
    // mispredicted branches took longer than the errors.
    if (sprt) {
      const double step[2] = {sprt->outlierStep, sprt->inlierStep};
      for (ptrdiff_t k = 0; k < count; ++k) {
        double e = errors[k];
        bool in = e < threshold2;
        v.cost += e < threshold2 ? e : threshold2;  // also for NaN
        v.inliers += in;
        logRatio += step[in];
        if (logRatio > sprt->logA) {
          v.tested += k + 1;
          v.rejectedBySprt = true;
          return v;
        }
      }
    } else {
      for (ptrdiff_t k = 0; k < count; ++k) {
        double e = errors[k];
        v.cost += e < threshold2 ? e : threshold2;  // also for NaN
        v.inliers += e < threshold2;
      }
    }
    v.tested += count;
    if (v.cost > bound) return v;
    i += count;
    if (i == M) i = 0;
  }
  v.complete = true;
  return v;
}
