// The homography estimator's kernel: the four-point solver and its checks, the round trip
// of the normalisation, the local optimisation, and the estimate on plane scenes with a
// known homography, exact and noisy, with outliers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "homographyestimator.h"
#include "homographymodel.h"
#include "homographynormalisation.h"
#include "homographyrows.h"
#include "randomvalues.h"
#include "transfererrors.h"
#include "twoviewscene.h"

namespace {

// The scene of makeScene with every point on its plane -0.3 x + 0.2 y + z = 6: the second
// camera sees X as R X + t = (R + t n' / 6) X, so x2 ~ K (R + t n' / 6) inv(K) x1.
void trueHomography(double H[9]) {
  const double f = 800, cx = 320, cy = 240, a = 0.15;
  const double R[3][3] = {{cos(a), 0, sin(a)}, {0, 1, 0}, {-sin(a), 0, cos(a)}};
  const double t[3] = {-1, 0.1, 0.05}, n[3] = {-0.3, 0.2, 1};
  const double K[3][3] = {{f, 0, cx}, {0, f, cy}, {0, 0, 1}};
  const double Ki[3][3] = {{1 / f, 0, -cx / f}, {0, 1 / f, -cy / f}, {0, 0, 1}};
  double A[3][3], B[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) A[r][c] = R[r][c] + t[r] * n[c] / 6;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      B[r][c] = 0;
      for (int k = 0; k < 3; ++k) B[r][c] += A[r][k] * Ki[k][c];
    }
  double norm = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += K[r][k] * B[k][c];
      H[r + 3 * c] = v;
      norm += v * v;
    }
  for (int k = 0; k < 9; ++k) H[k] /= sqrt(norm);
}

// Largest entry difference of H and G after both are scaled to unit norm, sign matched.
double distance(const double *H, const double *G) {
  double h = 0, g = 0, dot = 0;
  for (int k = 0; k < 9; ++k) h += H[k] * H[k], g += G[k] * G[k], dot += H[k] * G[k];
  double sign = dot < 0 ? -1 : 1, worst = 0;
  for (int k = 0; k < 9; ++k)
    worst = std::fmax(worst, std::fabs(H[k] / sqrt(h) - sign * G[k] / sqrt(g)));
  return worst;
}

// The model's view of M pixel correspondences P (6 a column) under T; storage holds the
// normalised coordinates.
Correspondences correspondencesOf(const double *P, ptrdiff_t M, const Normalisation &T,
                                  std::vector<double> &storage) {
  storage.resize(4 * static_cast<size_t>(M));
  normaliseColumns(P, M, T, storage.data());
  return Correspondences{P, storage.data(), M, T};
}

struct Estimate {
  HomographyStatus status;
  double H[9];
  std::vector<unsigned char> inliers;
  HomographyReport report;
};

Estimate estimate(const std::vector<double> &U, EstimatorOptions options = {1.5, 0.99, 10000, 0}) {
  ptrdiff_t N = static_cast<ptrdiff_t>(U.size() / 6);
  std::vector<double> scratch(homographyScratchSize(N));
  Estimate e;
  e.inliers.resize(N);
  e.status =
      estimateHomography(U.data(), N, options, scratch.data(), e.H, e.inliers.data(), e.report);
  return e;
}

TEST(Homography, RecoversTheTrueHFromExactCorrespondencesAmidOutliers) {
  TwoViewScene s = makeScene({300, 0, 0.4, 1, 3});
  double truth[9];
  trueHomography(truth);
  Estimate e = estimate(s.U);
  ASSERT_EQ(e.status, kHomographyFound);
  EXPECT_LT(distance(e.H, truth), 1e-9);
  // The inliers are the true ones (an outlier within the threshold by chance aside), and
  // exactly those within the threshold by the transfer error.
  std::vector<double> errors(300);
  transferErrors(e.H, s.U.data(), 300, errors.data());
  int wrong = 0;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(e.inliers[i], errors[i] < 1.5 * 1.5) << i;
    wrong += e.inliers[i] != s.inlier[i];
  }
  EXPECT_LE(wrong, 2);
}

// The median transfer distance of the true inliers' noise-free positions under H: how far
// H is from the scene's homography, where fitting the noise does not pay.
double geometryError(const double *H, int N, double outliers, unsigned seed) {
  TwoViewScene clean = makeScene({N, 0, outliers, 1, seed});
  std::vector<double> errors(N), inlierErrors;
  transferErrors(H, clean.U.data(), N, errors.data());
  for (int i = 0; i < N; ++i)
    if (clean.inlier[i]) inlierErrors.push_back(std::sqrt(errors[i]));
  std::nth_element(inlierErrors.begin(), inlierErrors.begin() + inlierErrors.size() / 2,
                   inlierErrors.end());
  return inlierErrors[inlierErrors.size() / 2];
}

// transferErrors (SSE2 where built for it) against the portable loop: to the bit, a NaN's
// payload aside, for every count around the pair loop's end, ordinary values with awkward
// ones sprinkled in, and each awkward value in each place of the second lane and of a last
// odd column, and in each element of H.
void expectTransferPathsAgree(const std::vector<double> &H, const std::vector<double> &U,
                              const char *what, int detail) {
  const int count = static_cast<int>(U.size() / 6);
  std::vector<double> simd(count), portable(count);
  transferErrors(H.data(), U.data(), count, simd.data());
  transferErrorsPortable(H.data(), U.data(), count, portable.data());
  EXPECT_TRUE(sameValues(simd, portable)) << what << " " << detail;
}

TEST(TransferErrors, BothPathsAgreeToTheBit) {
  for (unsigned oneIn : {16u, 2u})
    for (int count : {0, 1, 2, 3, 16, 17, 63, 64})
      for (unsigned seed = 0; seed < 20; ++seed)
        expectTransferPathsAgree(mixedValues(9, seed, oneIn),
                                 mixedValues(6 * count, 1000 * seed + count, oneIn), "count",
                                 count);
  const std::vector<double> H = uniformValues(9, 5, 10), U = uniformValues(6 * 3, 6, 10);
  for (double v : specialValues()) {
    for (int column : {1, 2})
      for (int row : {0, 1, 3, 4}) {
        std::vector<double> changed = U;
        changed[6 * column + row] = v;
        expectTransferPathsAgree(H, changed, "U entry", 6 * column + row);
      }
    for (int e = 0; e < 9; ++e) {
      std::vector<double> changed = H;
      changed[e] = v;
      expectTransferPathsAgree(changed, U, "H entry", e);
    }
  }
}

TEST(Homography, EveryNoisySeedLandsNearTheTrueHomography) {
  // makeScene's noise and outliers come from its own generator after the positions, so the
  // same seed without noise gives the noise-free positions of the same points.
  for (double outliers : {0.3, 0.6, 0.8}) {
    double truth[9], worst = 0, truthError = 0;
    trueHomography(truth);
    for (unsigned seed = 1; seed <= 10; ++seed) {
      TwoViewScene s = makeScene({1000, 0.5, outliers, 1, seed});
      Estimate e = estimate(s.U, {1.5, 0.99, 10000, seed});
      ASSERT_EQ(e.status, kHomographyFound) << outliers << " " << seed;
      worst = std::fmax(worst, geometryError(e.H, 1000, outliers, seed));
      truthError = std::fmax(truthError, geometryError(truth, 1000, outliers, seed));
    }
    EXPECT_LT(truthError, 1e-9);
    // 0.5 px noise on some 150 to 650 inliers within the threshold: a tenth of a pixel or
    // so; another basin is pixels away.
    EXPECT_LT(worst, 0.2) << outliers;
  }
}

TEST(Homography, ASampleWithThreeCollinearPointsGivesNoCandidate) {
  // Four points of which three lie within a ten-thousandth of a radian of one line in the
  // first image.
  const double P[6 * 4] = {0,   0,      1, 10,  5,   1, 100, 100, 1, 120, 90,  1,
                           200, 200.02, 1, 230, 180, 1, 50,  180, 1, 70,  200, 1};
  Normalisation T = hartleyNormalisation(P, 4);
  std::vector<double> storage;
  HomographyModel model(correspondencesOf(P, 4, T, storage), 1.5);
  const ptrdiff_t chosen[4] = {0, 1, 2, 3};
  EXPECT_EQ(model.solve(chosen), 0);
  // Collinear data: every sample is turned down, and no model comes out.
  std::vector<double> U;
  for (int i = 0; i < 50; ++i) {
    double x = 10 + 7 * i;
    const double column[6] = {x, 2 * x + 1, 1, x + 3, x - 4, 1};
    U.insert(U.end(), column, column + 6);
  }
  Estimate e = estimate(U, {1.5, 0.99, 2000, 0});
  EXPECT_EQ(e.status, kHomographyNoModel);
  EXPECT_EQ(e.report.rejectedSamples, e.report.samples);
}

TEST(Homography, ASampleWhoseOrderFlipsInOneImageIsNotPlausible) {
  // The second image's fourth point crosses the line through the first two: its triples
  // keep their orientation but two of them, which no plane seen from one side does.
  const double P[6 * 4] = {0,   0,   1, 0,   0,   1, 100, 0,   1, 100, 0,   1,
                           100, 100, 1, 100, 100, 1, 0,   100, 1, 50,  -60, 1};
  Normalisation T = hartleyNormalisation(P, 4);
  std::vector<double> storage;
  HomographyModel model(correspondencesOf(P, 4, T, storage), 1.5);
  const ptrdiff_t chosen[4] = {0, 1, 2, 3};
  ASSERT_EQ(model.solve(chosen), 1);
  EXPECT_FALSE(model.plausible(0));
  // The same four with the order kept.
  double Q[6 * 4];
  for (int k = 0; k < 24; ++k) Q[k] = P[k];
  Q[22] = 120;
  std::vector<double> keptStorage;
  HomographyModel kept(correspondencesOf(Q, 4, hartleyNormalisation(Q, 4), keptStorage), 1.5);
  ASSERT_EQ(kept.solve(chosen), 1);
  EXPECT_TRUE(kept.plausible(0));
}

TEST(HomographyNormalisation, ToPixelsAndBackReturnsTheHomography) {
  const double P[6 * 3] = {10, 20, 1, 300, 40, 1, 600, 400, 1, 50, 470, 1, 320, 240, 1, 20, 30, 1};
  Normalisation T = hartleyNormalisation(P, 3);
  const double Hn[9] = {0.9, 0.1, -0.02, -0.15, 1.1, 0.03, 0.2, -0.3, 1};
  double H[9], back[9];
  homographyToPixels(T, Hn, H);
  homographyToNormalised(T, H, back);
  EXPECT_LT(distance(back, Hn), 1e-14);
  EXPECT_GT(distance(H, Hn), 1e-3);  // the two frames differ: the test is not trivial
}

TEST(HomographyModel, LocalOptimisationLowersTheCostOfAFourPointModel) {
  TwoViewScene s = makeScene({500, 0.5, 0.3, 1, 11});
  std::vector<double> work(500);
  Normalisation T = robustNormalisation(s.U.data(), 500, 500, work.data());
  std::vector<double> storage;
  HomographyModel model(correspondencesOf(s.U.data(), 500, T, storage), 1.5);
  // A sample of four true inliers: its exact fit of noisy points is a rough model.
  ptrdiff_t chosen[4];
  int k = 0;
  for (int i = 0; i < 500 && k < 4; i += 37)
    if (s.inlier[i]) chosen[k++] = i;
  ASSERT_EQ(k, 4);
  ASSERT_EQ(model.solve(chosen), 1);
  Best found;
  model.candidate(0, found.model);
  Verification v = model.verify(found.model, 0, INFINITY, nullptr);
  found.cost = v.cost;
  found.inliers = v.inliers;
  double before = found.cost;
  model.optimise(found);
  EXPECT_LT(found.cost, 0.8 * before);
}

// A correspondence far out (1e158, past the square root of the largest double) that the
// first round's H maps exactly, but a rough start does not: the round that takes it in makes
// a normal matrix with inf * 0 in it. The optimisation keeps the round before, which fits
// the twenty exact correspondences near the origin.
TEST(HomographyModel, ARoundThatOverflowsKeepsTheFitBeforeIt) {
  const double truth[9] = {1, 0, 0.01, 0, 1, 0, 0, 0, 1};  // w = 0.01 x + 1
  const int N = 21;
  std::vector<double> P(6 * N);
  for (int i = 0; i < N; ++i) {
    double x = i == N - 1 ? 1e158 : cos(1.7 * i), y = i == N - 1 ? 0 : sin(2.3 * i);
    double w = truth[2] * x + truth[5] * y + truth[8];
    double *p = &P[6 * i];
    p[0] = x, p[1] = y, p[2] = 1;
    p[3] = (truth[0] * x + truth[3] * y + truth[6]) / w;
    p[4] = (truth[1] * x + truth[4] * y + truth[7]) / w, p[5] = 1;
  }
  std::vector<double> storage;
  HomographyModel model(correspondencesOf(P.data(), N, Normalisation{0, 0, 1, 0, 0, 1}, storage),
                        1.5);
  Best found = {{1, 0, 0.011, 0, 1, 0, 0, 0, 1}, 0, 0};
  Verification v = model.verify(found.model, 0, INFINITY, nullptr);
  found.cost = v.cost;
  found.inliers = v.inliers;
  ASSERT_EQ(found.inliers, N - 1);  // the far one is out
  model.optimise(found);
  EXPECT_EQ(found.inliers, N);
  EXPECT_LT(distance(found.model, truth), 1e-9);
}

}  // namespace

// The rows' products summed into the normal matrix: the sums skip the products with the
// rows' zeros only where that leaves every sum's bits as the full products give them,
// for zeros, overflowing products, infinities and NaNs among the coordinates as well.
TEST(HomographyRows, AddedRowsGiveTheFullProductsSums) {
  for (unsigned oneIn : {1000u, 16u, 4u})
    for (unsigned seed = 0; seed < 20; ++seed) {
      std::vector<double> v = mixedValues(4 * 30, 100 * oneIn + seed, oneIn);
      std::vector<double> actual(81, 0.0), expected(81, 0.0);
      for (int i = 0; i < 30; ++i) {
        const double *c = &v[4 * i];
        addHomographyRows(actual.data(), c[0], c[1], c[2], c[3]);
        double a[9], b[9];
        homographyRows(c[0], c[1], c[2], c[3], a, b);
        for (int r = 0; r < 9; ++r)
          for (int q = r; q < 9; ++q) expected[9 * r + q] += a[r] * a[q] + b[r] * b[q];
      }
      EXPECT_TRUE(sameValues(actual, expected)) << "one in " << oneIn << ", seed " << seed;
    }
}

// The isotropic sums stand for the general ones with w11 = w22 = w, w12 = 0: the fits that
// take them must see the same normal matrix, to the bit.
TEST(HomographyRows, IsotropicSumsGiveTheGeneralNormalMatrix) {
  std::vector<double> v = uniformValues(5 * 40, 11, 2);
  HomographyNormal general;
  IsotropicNormal isotropic;
  clearNormal(general);
  clearNormal(isotropic);
  for (int i = 0; i < 40; ++i) {
    const double *c = &v[5 * i];
    double w = std::fabs(c[4]);
    addCorrespondence(general, c[0], c[1], c[2], c[3], w, 0, w);
    addCorrespondence(isotropic, c[0], c[1], c[2], c[3], w);
  }
  double expected[81], actual[81];
  normalMatrix(general, expected);
  normalMatrix(isotropic, actual);
  for (int k = 0; k < 81; ++k) EXPECT_EQ(actual[k], expected[k]) << "entry " << k;
}
