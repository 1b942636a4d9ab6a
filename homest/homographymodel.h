// The homography as the robust search's model (robust/search.h): four-point samples with
// the collinearity and orientation checks, one-way transfer errors, and a local
// optimisation by iteratively reweighted least squares of the transfer error.
#ifndef HOMEST_HOMOGRAPHYMODEL_H
#define HOMEST_HOMOGRAPHYMODEL_H

#include <stddef.h>

#include "correspondences.h"
#include "random.h"
#include "scoring.h"
#include "search.h"

class HomographyModel {
 public:
  static const int kSampleSize = 4;
  static const int kMaxCandidates = 1;
  static const int kMinInliers = 5;  // one past the sample: a fit of four explains nothing
  static constexpr double kModelsPerSample = 1;
  static constexpr double kRetryMargin = 0;

  // C: the distinct finite correspondences in random order, with their normalised
  // coordinates; threshold in pixels of one-way transfer distance.
  HomographyModel(const Correspondences &C, double threshold);

  ptrdiff_t count() const { return C_.count; }
  int solve(const ptrdiff_t *chosen);
  bool plausible(int) const { return oriented_; }
  void candidate(int c, double H[9]) const;
  Verification verify(const double *H, ptrdiff_t start, double bound, const Sprt *sprt) const;
  bool within(const double *H, ptrdiff_t column) const;
  void recoverDegenerate(int, RandomState &, Best &, SearchReport &) {}
  void optimise(Best &found) const;
  bool reoptimise(const double *H, double *out) const;
  void probe(RandomState &, Best &, SearchReport &) {}

 private:
  bool fit(const double *H, double *out) const;
  bool solveSample() const;

  Correspondences C_;
  double threshold2_;
  double sample_[4][4];   // the last sample, (x2, y2, x1, y1) normalised
  mutable double Hn_[9];  // its homography, normalised, once solved
  mutable bool solved_;
  bool oriented_;  // its four points keep their order in both images
};

#endif
