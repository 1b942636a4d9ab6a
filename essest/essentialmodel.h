// The essential matrix as the robust search's model (robust/search.h): five-point samples of
// calibrated points, up to ten candidates each, scored in pixels by the Sampson error of
// F = inv(K1)' * E * inv(K2) (epierr's), and a local optimisation by reweighted
// Levenberg-Marquardt of that error on the essential matrices, from the model, from samples of
// its inliers and from the other pose of the small-baseline ambiguity.
#ifndef ESSEST_ESSENTIALMODEL_H
#define ESSEST_ESSENTIALMODEL_H

#include <stddef.h>

#include "calibration.h"
#include "correspondences.h"
#include "fivepoint.h"
#include "pose.h"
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
  // Candidates whose saving on the cost of no inliers is within 30 % of the best one's are
  // refitted: on the chessboard pairs, where the board's plane gives a second pose a few
  // degrees off, the true pose's raw candidates score that much below the other's best.
  static constexpr double kRetryMargin = 0.3;
  static const ptrdiff_t kColumns = 500;  // columns one local optimisation reads
  static const ptrdiff_t kWorkSize = 9 * kColumns;

  // C: the distinct finite correspondences in random order, C.normalised their calibrated
  // coordinates; threshold in pixels of Sampson distance; seed: that of the inner samples.
  // work: kWorkSize doubles, for the local optimisation's points, weights and inliers.
  EssentialModel(const Correspondences &C, const Calibration &cal, double threshold, uint32_t seed,
                 double *work);

  ptrdiff_t count() const { return C_.count; }
  int solve(const ptrdiff_t *chosen);
  bool plausible(int) const { return true; }
  void candidate(int c, double F[9]) const { essentialToPixels(cal_, E_[c], F); }
  Verification verify(const double *F, ptrdiff_t start, double bound, const Sprt *sprt) const;
  bool within(const double *F, ptrdiff_t column) const;
  void recoverDegenerate(int, RandomState &, Best &, SearchReport &) {}
  void optimise(Best &found);
  bool reoptimise(const double *F, double *out) const;
  void probe(RandomState &, Best &, SearchReport &) {}

 private:
  bool fit(const double *F, double *out) const;
  Verification verifyFirst(const double *F, ptrdiff_t n, double bound) const;
  bool poseOf(const double *F, Pose &pose) const;
  bool keepPose(const Pose &pose, Best &found) const;
  void keepFit(Best &found) const;
  ptrdiff_t collectInliers(const Pose &pose, ptrdiff_t n) const;
  void sampleInliers(Best &found);
  void tryMirrored(Best &found) const;

  Correspondences C_;
  Calibration cal_;
  PixelGradients G_;
  double threshold2_;
  double *work_;
  double *inliers_;    // the calibrated inliers of the first kColumns columns, 4 a column
  RandomState inner_;  // the inner samples' own stream: the search's samples stay as drawn
  double E_[kFivePointMaxSolutions][9];  // the last sample's candidates
};

// The calibrated coordinates (4 a column) of those of the first n of C's correspondences
// whose Sampson error in pixels under the essential matrix E is below threshold2, in order,
// into points; returns how many.
ptrdiff_t collectCalibratedInliers(const Correspondences &C, const PixelGradients &G,
                                   const double E[9], double threshold2, ptrdiff_t n,
                                   double *points);

#endif
