// The fundamental matrix as the robust search's model (robust/search.h): seven-point
// samples, the oriented constraint, Sampson errors, plane degeneracy with plane and
// parallax, and the local optimisation of localoptimisation.h.
#ifndef FUNDEST_FUNDAMENTALMODEL_H
#define FUNDEST_FUNDAMENTALMODEL_H

#include <stddef.h>

#include "correspondences.h"
#include "random.h"
#include "scoring.h"
#include "search.h"

class FundamentalModel {
 public:
  static const int kSampleSize = 7;
  static const int kMaxCandidates = 3;
  static const int kMinInliers = 8;
  static constexpr double kModelsPerSample = 2.4;
  static constexpr double kRetryMargin = 0;

  // C: the distinct finite correspondences in random order; offPlane: an index for each, for
  // plane and parallax. threshold in pixels.
  FundamentalModel(const Correspondences &C, double threshold, ptrdiff_t *offPlane);

  ptrdiff_t count() const { return C_.count; }
  int solve(const ptrdiff_t *chosen);
  bool plausible(int c) const;
  void candidate(int c, double F[9]) const;
  Verification verify(const double *F, ptrdiff_t start, double bound, const Sprt *sprt) const;
  bool within(const double *F, ptrdiff_t column) const;
  void recoverDegenerate(int c, RandomState &random, Best &found, SearchReport &report);
  void optimise(Best &found) const;
  bool reoptimise(const double *F, double *out) const;
  void probe(RandomState &random, Best &found, SearchReport &report);

 private:
  bool tryPlaneAndParallax(const double *H, RandomState &random, Best &found) const;

  Correspondences C_;
  double threshold_, threshold2_;
  ptrdiff_t *offPlane_;
  double sample_[6 * kSampleSize];        // the last sample, normalised
  double normalised_[kMaxCandidates][9];  // its candidates, normalised
};

#endif
