// The essential-matrix estimator's kernel: the five-point solver on calibrated scenes of
// every kind of motion (the true E among its candidates, each candidate an essential matrix
// through the five points), the pose's round trip, the points in front and the pose of the
// four that puts them there, the refinement of the rotation alone, and the estimate on
// scenes with a known E, exact and noisy, with outliers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "calibration.h"
#include "essentialestimator.h"
#include "essentialrefinement.h"
#include "fivepoint.h"
#include "noisescalefit.h"
#include "pose.h"
#include "twoviewscene.h"

namespace {

void multiply(const double *A, const double *B, double *C) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      C[r + 3 * c] = A[r] * B[3 * c] + A[r + 3] * B[3 * c + 1] + A[r + 6] * B[3 * c + 2];
}

void transpose(const double *A, double *T) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) T[c + 3 * r] = A[r + 3 * c];
}

// Rodrigues' rotation of angle |w| about w.
void rotation(const double w[3], double R[9]) {
  double theta = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  double k[3] = {w[0] / theta, w[1] / theta, w[2] / theta};
  double K[9] = {0, k[2], -k[1], -k[2], 0, k[0], k[1], -k[0], 0}, K2[9];
  multiply(K, K, K2);
  for (int e = 0; e < 9; ++e)
    R[e] = (e % 4 == 0) + std::sin(theta) * K[e] + (1 - std::cos(theta)) * K2[e];
}

// The largest entry difference of unit-norm A and B up to sign.
double distanceUpToSign(const double *A, const double *B) {
  double plus = 0, minus = 0;
  for (int k = 0; k < 9; ++k) {
    plus = std::fmax(plus, std::fabs(A[k] - B[k]));
    minus = std::fmax(minus, std::fabs(A[k] + B[k]));
  }
  return std::fmin(plus, minus);
}

// A calibrated scene: five points 3 to 7 ahead of camera 1, camera 2 = [R | t].
struct CalibratedFive {
  double x1[5][2], x2[5][2];
  double E[9];  // ([t]x R)', unit norm
};

CalibratedFive fivePoints(std::mt19937 &rng, const double w[3], const double t[3]) {
  std::uniform_real_distribution<double> unit(-1, 1);
  CalibratedFive s;
  double R[9];
  rotation(w, R);
  for (int k = 0; k < 5; ++k) {
    double X[3] = {1.5 * unit(rng), 1.5 * unit(rng), 5 + 2 * unit(rng)}, Y[3];
    for (int r = 0; r < 3; ++r) Y[r] = R[r] * X[0] + R[r + 3] * X[1] + R[r + 6] * X[2] + t[r];
    s.x1[k][0] = X[0] / X[2], s.x1[k][1] = X[1] / X[2];
    s.x2[k][0] = Y[0] / Y[2], s.x2[k][1] = Y[1] / Y[2];
  }
  const double tx[9] = {0, t[2], -t[1], -t[2], 0, t[0], t[1], -t[0], 0};
  double A[9], norm = 0;
  multiply(tx, R, A);
  transpose(A, s.E);
  for (double v : s.E) norm += v * v;
  for (double &v : s.E) v /= std::sqrt(norm);
  return s;
}

struct Motion {
  const char *name;
  double t[3];
  double tolerance;  // of E's entries: a short baseline determines E less well
};

const Motion kMotions[] = {
    {"general", {0.6, -0.3, 0.4}, 1e-8},   {"sideways", {1, 0, 0}, 1e-8},
    {"upwards", {0, 1, 0}, 1e-8},          {"forward", {0, 0, 1}, 1e-8},
    {"backward", {0.02, -0.01, -1}, 1e-8}, {"small baseline", {0.05, 0.02, 0.01}, 1e-6}};

TEST(FivePoint, FindsTheTrueEssentialMatrixForEveryKindOfMotion) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const Motion &m : kMotions) {
    int found = 0;
    const int kScenes = 200;
    for (int scene = 0; scene < kScenes; ++scene) {
      const double w[3] = {0.3 * unit(rng), 0.3 * unit(rng), 0.3 * unit(rng)};
      CalibratedFive s = fivePoints(rng, w, m.t);
      double E[kFivePointMaxSolutions][9];
      int n = fivePointEssential(s.x1, s.x2, E);
      ASSERT_LE(n, kFivePointMaxSolutions);
      double best = INFINITY;
      for (int c = 0; c < n; ++c) best = std::fmin(best, distanceUpToSign(E[c], s.E));
      found += best < m.tolerance;
    }
    // Near-repeated roots may cost a few scenes their accuracy; none may lose the truth.
    EXPECT_GE(found, kScenes - 2) << m.name;
  }
}

TEST(FivePoint, GivesEssentialMatricesThroughTheFivePoints) {
  std::mt19937 rng(6);
  std::uniform_real_distribution<double> unit(-1, 1);
  int candidates = 0;
  for (int scene = 0; scene < 100; ++scene) {
    const double w[3] = {0.3 * unit(rng), 0.3 * unit(rng), 0.3 * unit(rng)};
    const double t[3] = {unit(rng), unit(rng), unit(rng)};
    CalibratedFive s = fivePoints(rng, w, t);
    double E[kFivePointMaxSolutions][9];
    int n = fivePointEssential(s.x1, s.x2, E);
    EXPECT_GE(n, 1);
    candidates += n;
    for (int c = 0; c < n; ++c) {
      const double *e = E[c];
      double norm = 0;
      for (int k = 0; k < 9; ++k) norm += e[k] * e[k];
      EXPECT_NEAR(norm, 1, 1e-12);
      for (int k = 0; k < 5; ++k) {
        const double a[3] = {s.x1[k][0], s.x1[k][1], 1}, b[3] = {s.x2[k][0], s.x2[k][1], 1};
        double residual = 0;
        for (int r = 0; r < 3; ++r)
          for (int col = 0; col < 3; ++col) residual += a[r] * e[r + 3 * col] * b[col];
        EXPECT_LT(std::fabs(residual), 1e-9) << "scene " << scene << " point " << k;
      }
      // det(E) = 0 and 2 E E' E - trace(E E') E = 0.
      double Et[9], EEt[9], EEtE[9];
      transpose(e, Et);
      multiply(e, Et, EEt);
      multiply(EEt, e, EEtE);
      const double trace = EEt[0] + EEt[4] + EEt[8];
      double worst = 0;
      for (int k = 0; k < 9; ++k) worst = std::fmax(worst, std::fabs(2 * EEtE[k] - trace * e[k]));
      EXPECT_LT(worst, 1e-8) << "scene " << scene;
      const double det = e[0] * (e[4] * e[8] - e[7] * e[5]) - e[3] * (e[1] * e[8] - e[7] * e[2]) +
                         e[6] * (e[1] * e[5] - e[4] * e[2]);
      EXPECT_LT(std::fabs(det), 1e-9);
    }
  }
  // Ten complex solutions in all, real ones in pairs with the rest: some samples give many.
  EXPECT_GT(candidates, 200);
}

TEST(FivePoint, GivesNoCandidateForFivePointsOfRankBelowFive) {
  double x1[5][2] = {{0, 0}, {0.1, 0}, {0, 0.1}, {0.1, 0.1}, {0.1, 0.1}};
  double x2[5][2] = {{0.01, 0}, {0.11, 0}, {0.01, 0.1}, {0.11, 0.1}, {0.11, 0.1}};
  double E[kFivePointMaxSolutions][9];
  EXPECT_EQ(fivePointEssential(x1, x2, E), 0);
}

TEST(Pose, ParameterisesEveryEssentialMatrixUpToSign) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int k = 0; k < 50; ++k) {
    const double w[3] = {unit(rng), unit(rng), unit(rng)};
    const double t[3] = {unit(rng), unit(rng), unit(rng)};
    CalibratedFive s = fivePoints(rng, w, t);
    Pose pose;
    ASSERT_TRUE(poseOfEssential(s.E, pose));
    double E[9];
    essentialOfPose(pose, E);
    for (double &v : E) v *= std::sqrt(0.5);  // singular values 1, 1, 0: norm sqrt(2)
    EXPECT_LT(distanceUpToSign(E, s.E), 1e-12);
    double RtR[9], Rt[9];
    transpose(pose.R, Rt);
    multiply(Rt, pose.R, RtR);
    for (int e = 0; e < 9; ++e) EXPECT_NEAR(RtR[e], e % 4 == 0, 1e-12);
  }
}

// Calibrated correspondences (x1, y1, x2, y2 a column) of points 3 to 7 ahead of camera 1
// under the pose, and whether each is ahead of camera 2 too.
std::vector<double> viewsOf(std::mt19937 &rng, const Pose &pose, int K,
                            std::vector<bool> *ahead = nullptr) {
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<double> points;
  for (int k = 0; k < K; ++k) {
    double X[3] = {1.5 * unit(rng), 1.5 * unit(rng), 5 + 2 * unit(rng)}, Y[3];
    for (int r = 0; r < 3; ++r)
      Y[r] = pose.R[r] * X[0] + pose.R[r + 3] * X[1] + pose.R[r + 6] * X[2] + pose.t[r];
    points.insert(points.end(), {X[0] / X[2], X[1] / X[2], Y[0] / Y[2], Y[1] / Y[2]});
    if (ahead) ahead->push_back(Y[2] > 0);
  }
  return points;
}

Pose poseOf(const double w[3], const double t[3]) {
  Pose pose;
  rotation(w, pose.R);
  const double n = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
  for (int k = 0; k < 3; ++k) pose.t[k] = t[k] / n;
  return pose;
}

TEST(Pose, TellsThePointsInFrontOfBothCameras) {
  std::mt19937 rng(11);
  ptrdiff_t behindCamera2 = 0;
  const double w[3] = {0.1, -0.2, 0.05};
  for (const Motion &m : kMotions) {
    // A baseline of 6 puts camera 2 among the points (3 to 7 ahead) for a motion along its
    // axis, some of them behind it.
    Pose pose = poseOf(w, m.t);
    for (double &v : pose.t) v *= 6;
    std::vector<bool> ahead;
    std::vector<double> points = viewsOf(rng, pose, 200, &ahead);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(inFront(pose, &points[4 * i]), ahead[i]) << m.name;
    // Seen from the other side of either camera, no point is in front.
    Pose behind = pose;
    for (double &v : behind.t) v = -v;
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(ahead[i] && inFront(behind, &points[4 * i]));
    behindCamera2 += std::count(ahead.begin(), ahead.end(), false);
  }
  EXPECT_GT(behindCamera2, 20);
}

TEST(Pose, ChoosesOfTheFourPosesTheOneWithThePointsInFront) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const Motion &m : kMotions) {
    for (int k = 0; k < 5; ++k) {
      const double w[3] = {0.3 * unit(rng), 0.3 * unit(rng), 0.3 * unit(rng)};
      Pose truth = poseOf(w, m.t);
      std::vector<bool> ahead;
      std::vector<double> points = viewsOf(rng, truth, 50, &ahead);
      ptrdiff_t inFrontOfBoth = 0;
      for (bool a : ahead) inFrontOfBoth += a;
      // From every one of the four poses of the same E.
      double E[9];
      essentialOfPose(truth, E);
      Pose pose;
      ASSERT_TRUE(poseOfEssential(E, pose));
      EXPECT_EQ(poseInFront(points.data(), 50, pose), inFrontOfBoth) << m.name;
      for (int e = 0; e < 9; ++e) EXPECT_NEAR(pose.R[e], truth.R[e], 1e-12) << m.name;
      for (int e = 0; e < 3; ++e) EXPECT_NEAR(pose.t[e], truth.t[e], 1e-12) << m.name;
    }
  }
}

TEST(Pose, MeasuresTheParallaxThatTheRotationLeaves) {
  // Points whose depth in camera 2's rotated frame is one Z, and t across camera 2's axis:
  // every point moves by t / Z on the image plane, whatever the rotation.
  std::mt19937 rng(14);
  std::uniform_real_distribution<double> unit(-1, 1);
  const double w[3] = {0.2, -0.1, 0.15}, t[3] = {0.24, -0.18, 0}, Z = 6;
  const Pose truth = poseOf(w, t);  // unit t; the baseline is 0.3
  std::vector<double> points;
  for (int k = 0; k < 51; ++k) {
    const double Y[3] = {Z * 0.4 * unit(rng), Z * 0.3 * unit(rng), Z};  // R X
    double X[3];
    for (int r = 0; r < 3; ++r)
      X[r] = truth.R[3 * r] * Y[0] + truth.R[3 * r + 1] * Y[1] + truth.R[3 * r + 2] * Y[2];
    points.insert(points.end(), {X[0] / X[2], X[1] / X[2], (Y[0] + 0.3 * truth.t[0]) / Z,
                                 (Y[1] + 0.3 * truth.t[1]) / Z});
  }
  // From any of the four poses of the same E: t or -t, R or R turned half a turn about t.
  Pose turned = truth;
  const double *u = truth.t;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      double along = 0;
      for (int k = 0; k < 3; ++k) along += u[r] * u[k] * truth.R[k + 3 * c];
      turned.R[r + 3 * c] = 2 * along - truth.R[r + 3 * c];
    }
  std::vector<double> scratch(51);
  for (Pose pose : {truth, turned}) {
    for (int sign = 0; sign < 2; ++sign) {
      EXPECT_NEAR(medianParallax(pose, points.data(), 51, scratch.data()), 0.3 / Z, 1e-12);
      for (double &v : pose.t) v = -v;
    }
  }
  // No parallax under a pure rotation.
  for (int k = 0; k < 51; ++k)
    points[4 * k + 2] -= 0.3 * truth.t[0] / Z, points[4 * k + 3] -= 0.3 * truth.t[1] / Z;
  EXPECT_NEAR(medianParallax(turned, points.data(), 51, scratch.data()), 0, 1e-12);
}

TEST(EssentialRefinement, FitsTheRotationAloneAndKeepsTheDirection) {
  std::mt19937 rng(13);
  const double w[3] = {0.05, -0.1, 0.02}, t[3] = {0.6, -0.3, 0.4};
  const Pose truth = poseOf(w, t);
  std::vector<double> points = viewsOf(rng, truth, 100);
  const PixelGradients G{1.0 / 800, 0, 1.0 / 800, 1.0 / 800, 0, 1.0 / 800};
  Pose pose = truth;
  const double turn[3] = {0.004, 0.003, -0.002};
  rotateBy(pose, turn);
  double cost = refineEssential(points.data(), nullptr, 100, G, 10, pose, true);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(pose.t[e], truth.t[e]);
  for (int e = 0; e < 9; ++e) EXPECT_NEAR(pose.R[e], truth.R[e], 1e-9);
  EXPECT_LT(cost, 1e-12);
  // A wrong direction is kept as it is; the rotation does what it can with it.
  Pose tilted = truth;
  tilted.t[2] += 0.05;
  const double n =
      std::sqrt(tilted.t[0] * tilted.t[0] + tilted.t[1] * tilted.t[1] + tilted.t[2] * tilted.t[2]);
  for (double &v : tilted.t) v /= n;
  const double before = refineEssential(points.data(), nullptr, 100, G, 0, tilted, true);
  Pose fitted = tilted;
  EXPECT_LT(refineEssential(points.data(), nullptr, 100, G, 10, fitted, true), before);
  for (int e = 0; e < 3; ++e) EXPECT_EQ(fitted.t[e], tilted.t[e]);
}

// makeScene's essential matrix: K = [800 0 320; 0 800 240; 0 0 1], E = K' F K.
void trueEssential(const TwoViewScene &s, double E[9]) {
  const double K[9] = {800, 0, 0, 0, 800, 0, 320, 240, 1};
  double Kt[9], A[9];
  transpose(K, Kt);
  multiply(s.F, K, A);
  multiply(Kt, A, E);
  double norm = 0;
  for (int k = 0; k < 9; ++k) norm += E[k] * E[k];
  for (int k = 0; k < 9; ++k) E[k] /= std::sqrt(norm);
}

const double kCamera[9] = {800, 0, 0, 0, 800, 0, 320, 240, 1};

EssentialStatus estimate(const TwoViewScene &s, int N, double E[9],
                         std::vector<unsigned char> &inliers, EssentialReport &report,
                         double threshold = 1.5) {
  std::vector<double> scratch(essentialScratchSize(N));
  inliers.assign(N, 0);
  return estimateEssential(s.U.data(), N, kCamera, kCamera, {threshold, 0.99, 10000, 0},
                           scratch.data(), E, inliers.data(), report);
}

TEST(EssentialEstimator, RecoversTheExactEssentialMatrix) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    TwoViewScene s = makeScene({100, 0, 0, 0, seed});
    double E[9], truth[9];
    trueEssential(s, truth);
    std::vector<unsigned char> inliers;
    EssentialReport report;
    ASSERT_EQ(estimate(s, 100, E, inliers, report), kEssentialFound);
    EXPECT_LT(distanceUpToSign(E, truth), 1e-10);
    EXPECT_EQ(report.inliers, 100);
    // The sign rule, the norm and the two equal singular values: E E' has trace 1 and
    // (E E')^2 = E E' / 2.
    int largest = 0;
    for (int k = 1; k < 9; ++k)
      if (std::fabs(E[k]) > std::fabs(E[largest])) largest = k;
    EXPECT_GT(E[largest], 0) << "seed " << seed;
    double Et[9], EEt[9], square[9];
    transpose(E, Et);
    multiply(E, Et, EEt);
    multiply(EEt, EEt, square);
    EXPECT_NEAR(EEt[0] + EEt[4] + EEt[8], 1, 1e-14);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(square[k], EEt[k] / 2, 1e-14);
  }
}

TEST(EssentialEstimator, SeparatesOutliersAndStaysNearTheTruth) {
  for (double outliers : {0.3, 0.6}) {
    TwoViewScene s = makeScene({500, 0.5, outliers, 0, 4});
    double E[9], truth[9];
    trueEssential(s, truth);
    std::vector<unsigned char> inliers;
    EssentialReport report;
    ASSERT_EQ(estimate(s, 500, E, inliers, report), kEssentialFound);
    int hits = 0, inlying = 0, wrong = 0;
    for (int i = 0; i < 500; ++i) {
      inlying += s.inlier[i];
      hits += s.inlier[i] && inliers[i];
      wrong += !s.inlier[i] && inliers[i];
    }
    EXPECT_GT(hits, 0.95 * inlying) << outliers;
    EXPECT_LT(wrong, 0.03 * inlying) << outliers;
    EXPECT_LT(distanceUpToSign(E, truth), 0.02) << outliers;
    EXPECT_GT(report.medianError, 0.2);
    EXPECT_LT(report.medianError, 0.6);
  }
}

// Exact correspondences but for a few moved off their epipolar lines by under a pixel, inside
// the threshold: the fit at the threshold's scale would be pulled by them.
TEST(EssentialEstimator, FitsExactDataExactlyDespiteFalseInliersInsideTheThreshold) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    TwoViewScene s = makeScene({100, 0, 0, 0, seed});
    for (int i = 0; i < 5; ++i) s.U[6 * i + 3] += 0.4 + 0.15 * i, s.U[6 * i + 4] -= 0.5;
    double E[9], truth[9];
    trueEssential(s, truth);
    std::vector<unsigned char> inliers;
    EssentialReport report;
    ASSERT_EQ(estimate(s, 100, E, inliers, report), kEssentialFound);
    EXPECT_LT(distanceUpToSign(E, truth), 1e-9) << "seed " << seed;
  }
}

// Calibrated coordinates (x1, y1, x2, y2) of makeScene's pixels under kCamera.
std::vector<double> calibrated(const TwoViewScene &s, int N) {
  std::vector<double> x(4 * N);
  for (int i = 0; i < N; ++i)
    for (int v = 0; v < 2; ++v) {
      x[4 * i + 2 * v] = (s.U[6 * i + 3 * v] - 320) / 800;
      x[4 * i + 2 * v + 1] = (s.U[6 * i + 3 * v + 1] - 240) / 800;
    }
  return x;
}

TEST(NoiseScaleFit, FindsNoHeavyTailInGaussianInliers) {
  const Calibration cal{cameraOf(kCamera), cameraOf(kCamera)};
  const PixelGradients G = pixelGradientsOf(cal);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    TwoViewScene s = makeScene({300, 0.5, 0, 0, seed});
    std::vector<double> x = calibrated(s, 300), work(600);
    double truth[9];
    trueEssential(s, truth);
    Pose pose;
    ASSERT_TRUE(poseOfEssential(truth, pose));
    refineEssential(x.data(), nullptr, 300, G, 20, pose);
    EXPECT_FALSE(heavierTailThanGaussian(x.data(), 300, G, 1.5 * 1.5, pose, work.data()));
  }
}

TEST(NoiseScaleFit, FindsTheTailOfAFewFalseInliersAmongPreciseOnes) {
  const Calibration cal{cameraOf(kCamera), cameraOf(kCamera)};
  const PixelGradients G = pixelGradientsOf(cal);
  TwoViewScene s = makeScene({300, 0.05, 0, 0, 3});
  for (int i = 0; i < 2; ++i) s.U[6 * i + 4] += 1.2;  // about 0.6 px of Sampson distance
  std::vector<double> x = calibrated(s, 300), work(600);
  double truth[9];
  trueEssential(s, truth);
  Pose pose;
  ASSERT_TRUE(poseOfEssential(truth, pose));
  EXPECT_TRUE(heavierTailThanGaussian(x.data(), 300, G, 1.5 * 1.5, pose, work.data()));
}

// Where no model has five inliers (here calibrations that leave no usable calibrated point;
// with the second, models of fewer inliers come and go), the search stops after the samples that
// would have found one of five with the confidence, log(0.01) / log(1 - (5/N)^5) (up to the SPRT's
// allowance for good models it turns down), rather than spending MaxSamples; a scene of a few more
// inliers than that among outliers is still found.
TEST(EssentialEstimator, StopsWithoutAModelAfterTheSamplesThatWouldFindOne) {
  const int N = 12;
  const double bound = std::log(0.01) / std::log(1 - std::pow(5.0 / N, 5));
  const double absurd[][9] = {{-1.7976931348623157e308, 0, 0, 2, 720, 0, 300, 200, 1},
                              {700, 0, 0, 2, 720, 0, 300, 1.7673823014482347e161, 1}};
  std::vector<double> scratch(essentialScratchSize(N));
  std::vector<unsigned char> inliers(N);
  double E[9];
  for (unsigned seed = 1; seed <= 5; ++seed) {
    TwoViewScene s = makeScene({N, 0, 0, 0, seed});
    EssentialReport report;
    for (const double *K : absurd) {
      EXPECT_EQ(estimateEssential(s.U.data(), N, K, kCamera, {1.5, 0.99, 10000, seed},
                                  scratch.data(), E, inliers.data(), report),
                kEssentialNoModel);
      EXPECT_LE(report.samples, 2 * bound) << "seed " << seed << ", K(1,1) " << K[0];
    }
    TwoViewScene t = makeScene({N, 0, 5.0 / N, 0, seed});  // 7 inliers
    EXPECT_EQ(estimate(t, N, E, inliers, report), kEssentialFound) << "seed " << seed;
  }
}

TEST(EssentialEstimator, NeedsFiveDistinctFiniteCorrespondences) {
  TwoViewScene s = makeScene({8, 0, 0, 0, 5});
  double E[9];
  std::vector<unsigned char> inliers;
  EssentialReport report;
  for (int i = 4; i < 8; ++i) s.U[6 * i] = NAN;
  EXPECT_EQ(estimate(s, 8, E, inliers, report), kEssentialTooFewFinite);
  for (int i = 4; i < 8; ++i)
    for (int r = 0; r < 6; ++r) s.U[6 * i + r] = s.U[r];
  EXPECT_EQ(estimate(s, 8, E, inliers, report), kEssentialNoModel);
  EXPECT_EQ(report.duplicates, 4);
}

}  // namespace
