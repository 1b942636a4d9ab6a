// The estimator's parts on synthetic scenes with a known F: each solver against the truth,
// the early exits of scoring against the full score, and the whole estimate's contract.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "degeneracy.h"
#include "eightpoint.h"
#include "estimator.h"
#include "normalisation.h"
#include "plainsampsonerrors.h"
#include "rank2refinement.h"
#include "sevenpoint.h"
#include "twoviewscene.h"
#include "verification.h"

namespace {

// Normalised 6-by-k sample of the given columns.
std::vector<double> normalisedColumns(const TwoViewScene &s, const Normalisation &T,
                                      const std::vector<int> &columns) {
  std::vector<double> out;
  for (int i : columns) {
    const double *u = &s.U[6 * i];
    double n[6] = {T.s1 * (u[0] - T.c1x), T.s1 * (u[1] - T.c1y), 1,
                   T.s2 * (u[3] - T.c2x), T.s2 * (u[4] - T.c2y), 1};
    out.insert(out.end(), n, n + 6);
  }
  return out;
}

double medianSampson(const double *F, const TwoViewScene &s) {
  int N = static_cast<int>(s.inlier.size());
  std::vector<double> e(N), kept;
  plainSampsonErrors(F, s.U.data(), N, e.data());
  for (int i = 0; i < N; ++i)
    if (s.inlier[i]) kept.push_back(std::sqrt(e[i]));
  std::sort(kept.begin(), kept.end());
  return kept[kept.size() / 2];
}

TEST(SevenPoint, OneCandidateIsTheTrueFOfExactCorrespondences) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TwoViewScene s = makeScene({7, 0, 0, 0, seed});
    Normalisation T = hartleyNormalisation(s.U.data(), 7);
    std::vector<double> U7 = normalisedColumns(s, T, {0, 1, 2, 3, 4, 5, 6});
    double Fs[3][9];
    int n = sevenPointCandidates(U7.data(), Fs);
    ASSERT_GE(n, 1);
    double closest = INFINITY;
    for (int k = 0; k < n; ++k) {
      double F[9];
      toPixels(T, Fs[k], F);
      double norm = 0;
      for (double v : F) norm += v * v;
      for (double &v : F) v /= std::sqrt(norm);
      closest = std::fmin(closest, fundamentalDistance(F, s.F));
    }
    EXPECT_LT(closest, 1e-9) << "seed " << seed;
  }
}

// Columns of the scene: `planar` of them on the plane, `general` off it, inliers all.
std::vector<int> pickColumns(const TwoViewScene &s, int planar, int general) {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(s.planar.size()) && (planar > 0 || general > 0); ++i)
    if (s.planar[i] && planar > 0)
      out.push_back(i), --planar;
    else if (!s.planar[i] && general > 0)
      out.push_back(i), --general;
  return out;
}

TEST(Degeneracy, FlagsSamplesWithFiveOrMoreCoplanarPointsOnly) {
  TwoViewScene s = makeScene({400, 0.0, 0, 0.5, 3});
  Normalisation T = hartleyNormalisation(s.U.data(), 400);
  double Fn[9], H[9];
  toNormalised(T, s.F, Fn);
  const double tolerance = 3 * 1.5 * T.s1;
  for (int planar = 0; planar <= 7; ++planar) {
    std::vector<int> columns = pickColumns(s, planar, 7 - planar);
    std::vector<double> U7 = normalisedColumns(s, T, columns);
    EXPECT_EQ(planeDegenerate(U7.data(), Fn, tolerance, H), planar >= 5)
        << planar << " on the plane";
  }
}

TEST(Degeneracy, PlaneAndParallaxRecoversTheTrueF) {
  TwoViewScene s = makeScene({400, 0.0, 0, 0.8, 4});
  Normalisation T = hartleyNormalisation(s.U.data(), 400);
  double Fn[9], H[9], F[9];
  toNormalised(T, s.F, Fn);
  std::vector<double> U7 = normalisedColumns(s, T, pickColumns(s, 6, 1));
  const double tolerance = 3 * 1.5 * T.s1;
  ASSERT_TRUE(planeDegenerate(U7.data(), Fn, tolerance, H));
  std::vector<double> scratch(400);
  RandomState random = seedRandom(1);
  ASSERT_TRUE(
      planeAndParallax(s.U.data(), 400, T, H, tolerance, 1.5 * 1.5, 20, random, scratch.data(), F));
  EXPECT_LT(fundamentalDistance(F, s.F), 1e-3);
}

}  // namespace
