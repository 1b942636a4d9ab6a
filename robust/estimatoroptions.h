// The options every robust estimator takes.
#ifndef ROBUST_ESTIMATOROPTIONS_H
#define ROBUST_ESTIMATOROPTIONS_H

struct EstimatorOptions {
  double threshold;   // pixels: the error within which a correspondence is an inlier
  double confidence;  // in (0, 1): probability of having drawn one all-inlier sample
  int maxSamples;     // at least 1
  unsigned seed;
};

#endif
