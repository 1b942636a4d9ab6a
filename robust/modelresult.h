// What every estimator does to its result: the sign rule of the model, and the median
// error of its inliers.
#ifndef ROBUST_MODELRESULT_H
#define ROBUST_MODELRESULT_H

#include <math.h>
#include <stddef.h>

#include <algorithm>

// The sign rule: the entry of largest magnitude (the first of equals) is positive.
inline void fixSign(double *model) {
  int largest = 0;
  for (int k = 1; k < 9; ++k)
    if (fabs(model[k]) > fabs(model[largest])) largest = k;
  if (model[largest] < 0)
    for (int k = 0; k < 9; ++k) model[k] = -model[k];
}

// The median of the square roots of the count squared errors (count > 0), which are
// reordered; the square root is monotonic, so it is taken of the middle ones alone.
inline double medianOfRoots(double *errors, ptrdiff_t count) {
  double *middle = errors + count / 2;
  std::nth_element(errors, middle, errors + count);
  double median = sqrt(*middle);
  if (count % 2 == 0) median = (median + sqrt(*std::max_element(errors, middle))) / 2;
  return median;
}

#endif
