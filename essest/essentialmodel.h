// The essential matrix as the robust search's model (robust/search.h): five-point samples of
// calibrated points, up to ten candidates each, scored in pixels by the Sampson error of
// F = inv(K1)' * E * inv(K2) (epierr's), and a local optimisation by reweighted
// Levenberg-Marquardt of that error on the essential matrices.
#ifndef ESSEST_ESSENTIALMODEL_H
#define ESSEST_ESSENTIALMODEL_H

#include <stddef.h>

#include "calibration.h"
#include "correspondences.h"
#include "fivepoint.h"
#include "random.h"
#include "sampsonpixels.h"
#include "scoring.h"
#include "search.h"

class EssentialModel {
 public:
  static const int kSampleSize = 5;
  static const int kMaxCandidates = kFivePointMaxSolutions;
  static const int kMinInliers = 5;
  // Real solutions of a sample of five, on average over general scenes.
  static constexpr double kModelsPerSample = 4;
  static const ptrdiff_t kColumns = 500;  // columns one local optimisation reads
  static const ptrdiff_t kWorkSize = 5 * kColumns;

  // C: the distinct finite correspondences in random order, C.normalised their calibrated
  // coordinates; threshold in pixels of Sampson distance. work: kWorkSize doubles, for the
  // local optimisation's points and weights.
  EssentialModel(const Correspondences &C, const Calibration &cal, double threshold, double *work);

  ptrdiff_t count() const { return C_.count; }
  int solve(const ptrdiff_t *chosen);
  bool plausible(int) const { return true; }
  void candidate(int c, double F[9]) const { essentialToPixels(cal_, E_[c], F); }
  Verification verify(const double *F, ptrdiff_t start, double bound, const Sprt *sprt) const;
  bool within(const double *F, ptrdiff_t column) const;
  void recoverDegenerate(int, RandomState &, Best &, SearchReport &) {}
  void optimise(Best &found) const;
  bool reoptimise(const double *F, double *out) const;
  void probe(RandomState &, Best &, SearchReport &) {}

 private:
  bool fit(const double *F, double *out) const;

  Correspondences C_;
  Calibration cal_;
  PixelGradients G_;
  double threshold2_;
  double *work_;
  double E_[kFivePointMaxSolutions][9];  // the last sample's candidates
};

#endif
