/*
 * Derives the log-likelihood steps of a sequential probability ratio test and solves its threshold
 * equation A = K + 1 + log(A) by ten fixed-point iterations.
 */
#include <math.h>

#include "scoring.h"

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
