// The relative pose kernel: the four candidates of an essential matrix and its projection,
// the calibrated rays and the cheirality test, and the pose chosen on scenes of known motion
// (forward, sideways, small baselines, points near infinity, noise, mixed votes, ties).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "cheirality.h"
#include "posedecomposition.h"
#include "relativepose.h"

namespace {

// Column-major 3-by-3 matrices, M[r + 3c] = M(r, c).
struct Mat3 {
  double m[9];
  double operator()(int r, int c) const { return m[r + 3 * c]; }
};

Mat3 product(const Mat3 &A, const Mat3 &B) {
  Mat3 C;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      C.m[r + 3 * c] = A(r, 0) * B(0, c) + A(r, 1) * B(1, c) + A(r, 2) * B(2, c);
  return C;
}

Mat3 transposed(const Mat3 &A) {
  Mat3 T;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) T.m[r + 3 * c] = A(c, r);
  return T;
}

Mat3 matrixOf(const double *M) { return {{M[0], M[1], M[2], M[3], M[4], M[5], M[6], M[7], M[8]}}; }

Mat3 skew(const double v[3]) { return {{0, v[2], -v[1], -v[2], 0, v[0], v[1], -v[0], 0}}; }

// The rotation by |w| radians about w (Rodrigues).
Mat3 rotation(double wx, double wy, double wz) {
  double w[3] = {wx, wy, wz}, angle = std::sqrt(wx * wx + wy * wy + wz * wz);
  Mat3 R{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
  if (angle == 0) return R;
  double k[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
  Mat3 S = skew(k), S2 = product(S, S);
  for (int i = 0; i < 9; ++i) R.m[i] += std::sin(angle) * S.m[i] + (1 - std::cos(angle)) * S2.m[i];
  return R;
}

// E ~ (skew(t) * R)', the convention x1' * E * x2 = 0.
Mat3 essentialOf(const Mat3 &R, const double t[3]) { return transposed(product(skew(t), R)); }

// Largest entry difference of A and B after both are scaled to unit norm, sign matched.
double matrixDistance(const double *A, const double *B) {
  double a = 0, b = 0, dot = 0;
  for (int k = 0; k < 9; ++k) a += A[k] * A[k], b += B[k] * B[k], dot += A[k] * B[k];
  double sign = dot < 0 ? -1 : 1, worst = 0;
  for (int k = 0; k < 9; ++k)
    worst = std::fmax(worst, std::fabs(A[k] / std::sqrt(a) - sign * B[k] / std::sqrt(b)));
  return worst;
}

double entryDistance(const double *A, const double *B, int n) {
  double worst = 0;
  for (int k = 0; k < n; ++k) worst = std::fmax(worst, std::fabs(A[k] - B[k]));
  return worst;
}

const Mat3 kK{{800, 0, 0, 0, 800, 0, 320, 240, 1}};

struct Motion {
  const char *name;
  double w[3];  // the rotation, axis times angle
  double t[3];
  double nearest = 4, farthest = 8;  // depths of the scene's points in camera 1
};

void PrintTo(const Motion &m, std::ostream *os) { *os << m.name; }

// The pixel correspondences (6 a column) of N points at depths from nearest to farthest in
// camera 1, spread over its view, under camera 2 = K2 [R | t], with Gaussian pixel noise.
std::vector<double> viewsOf(const Mat3 &R, const double t[3], int N, double nearest,
                            double farthest, unsigned seed, double noise = 0, const Mat3 &K1 = kK,
                            const Mat3 &K2 = kK) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> gauss(0, 1);
  std::vector<double> U(6 * static_cast<size_t>(N));
  for (int i = 0; i < N; ++i) {
    double z = nearest * std::pow(farthest / nearest, unit(rng));
    double X[3] = {z * (unit(rng) - 0.5) * 0.8, z * (unit(rng) - 0.5) * 0.6, z};
    double Y[3];
    for (int r = 0; r < 3; ++r) Y[r] = R(r, 0) * X[0] + R(r, 1) * X[1] + R(r, 2) * X[2] + t[r];
    double *u = &U[6 * i];
    for (int view = 0; view < 2; ++view) {
      const double *P = view ? Y : X;
      const Mat3 &K = view ? K2 : K1;
      double x = P[0] / P[2], y = P[1] / P[2];
      u[3 * view] = K(0, 0) * x + K(0, 1) * y + K(0, 2) + noise * gauss(rng);
      u[3 * view + 1] = K(1, 1) * y + K(1, 2) + noise * gauss(rng);
      u[3 * view + 2] = 1;
    }
  }
  return U;
}

struct Pose {
  double R[9], t[3];
  std::vector<unsigned char> inFront;
  ptrdiff_t count;
};

Pose poseOf(const Mat3 &E, const std::vector<double> &U, const Mat3 &K1 = kK, const Mat3 &K2 = kK) {
  Pose p;
  ptrdiff_t N = static_cast<ptrdiff_t>(U.size() / 6);
  p.inFront.assign(static_cast<size_t>(N), 2);
  p.count = relativePose(E.m, U.data(), N, K1.m, K2.m, p.R, p.t, p.inFront.data());
  return p;
}

// Rotation within 1e-9 of R, t within 1e-9 of the unit t in direction and sign.
void expectPose(const Pose &p, const Mat3 &R, const double t[3], double tolerance = 1e-9) {
  double n = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
  double unit[3] = {t[0] / n, t[1] / n, t[2] / n};
  EXPECT_LT(entryDistance(p.R, R.m, 9), tolerance);
  EXPECT_LT(entryDistance(p.t, unit, 3), tolerance);
}

const Motion kMotions[] = {
    {"pure forward", {0, 0, 0}, {0, 0, -1}},
    {"pure backward", {0, 0, 0}, {0, 0, 2}},
    {"forward, turned", {0.02, 0.05, 0.01}, {0, 0, -1}},
    {"pure sideways", {0, 0, 0}, {-1, 0, 0}},
    {"sideways, turned towards the scene", {0, -0.2, 0}, {1, 0, 0}},
    {"vertical", {0.1, 0, 0}, {0, 1, 0}},
    {"diagonal", {0.1, -0.2, 0.3}, {-1, 0.5, -0.7}},
    {"small baseline", {0, 0.1, 0}, {-1e-3, 2e-4, 1e-4}},
    {"small forward baseline", {0.01, 0, 0}, {0, 1e-4, -1e-3}},
    {"nearly a rotation only", {0.05, 0.3, -0.1}, {3e-7, -1e-6, 4e-7}},
    {"points near infinity", {0.05, -0.1, 0.02}, {-1, 0.1, 0.2}, 1e6, 1e12},
    {"points near and far", {0.05, -0.1, 0.02}, {-0.3, 0.1, -1}, 2, 1e9},
};

class RelativePoseMotions : public ::testing::TestWithParam<Motion> {};

// Noise-free views: the true pose, every point in front, and (skew(t) * R)' the E given.
TEST_P(RelativePoseMotions, RecoverTheTruePoseFromExactViews) {
  const Motion &m = GetParam();
  Mat3 R = rotation(m.w[0], m.w[1], m.w[2]);
  std::vector<double> U = viewsOf(R, m.t, 60, m.nearest, m.farthest, 3);
  Mat3 E = essentialOf(R, m.t);
  Pose p = poseOf(E, U);
  expectPose(p, R, m.t);
  EXPECT_EQ(p.count, 60);
  EXPECT_EQ(p.inFront, std::vector<unsigned char>(60, 1));
  EXPECT_LT(matrixDistance(essentialOf(matrixOf(p.R), p.t).m, E.m), 1e-12);
}

// Exact E, 0.5 px noise on the points: the votes still pick the true rotation and, where the
// nearest point's parallax is well above the noise, the true t with nearly every point in
// front. Below the noise a point votes for t or -t by its noise: it cannot tell them apart.
TEST_P(RelativePoseMotions, PickTheTruePoseFromNoisyViews) {
  const Motion &m = GetParam();
  Mat3 R = rotation(m.w[0], m.w[1], m.w[2]);
  std::vector<double> U = viewsOf(R, m.t, 200, m.nearest, m.farthest, 5, 0.5);
  Pose p = poseOf(essentialOf(R, m.t), U);
  EXPECT_LT(entryDistance(p.R, R.m, 9), 1e-9);
  EXPECT_GE(p.count, 100);
  double baseline = std::sqrt(m.t[0] * m.t[0] + m.t[1] * m.t[1] + m.t[2] * m.t[2]);
  if (800 * baseline / m.nearest > 5) {
    expectPose(p, R, m.t);
    if (800 * baseline / m.farthest > 5) {
      EXPECT_GE(p.count, 190);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RelativePoseMotions, ::testing::ValuesIn(kMotions));

TEST(PoseDecomposition, GivesTheFourPosesOfTheEssentialMatrix) {
  Mat3 R = rotation(0.3, -0.2, 0.5);
  const double t[3] = {0.6, -0.8, 0.2};
  Mat3 E = essentialOf(R, t);
  PoseCandidates c;
  decomposeEssential(E.m, c);
  double n = std::sqrt(c.t[0] * c.t[0] + c.t[1] * c.t[1] + c.t[2] * c.t[2]);
  EXPECT_NEAR(n, 1, 1e-15);
  // t up to sign; each rotation a rotation, each pose giving E.
  double cross =
      std::fabs(c.t[0] * t[1] - c.t[1] * t[0]) + std::fabs(c.t[1] * t[2] - c.t[2] * t[1]);
  EXPECT_LT(cross, 1e-12);
  bool found = false;
  for (const double *Ri : c.rotation) {
    Mat3 Q = matrixOf(Ri), I = product(transposed(Q), Q);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_LT(entryDistance(I.m, identity, 9), 1e-14);
    double det = Q(0, 0) * (Q(1, 1) * Q(2, 2) - Q(1, 2) * Q(2, 1)) -
                 Q(0, 1) * (Q(1, 0) * Q(2, 2) - Q(1, 2) * Q(2, 0)) +
                 Q(0, 2) * (Q(1, 0) * Q(2, 1) - Q(1, 1) * Q(2, 0));
    EXPECT_NEAR(det, 1, 1e-14);
    EXPECT_LT(matrixDistance(essentialOf(Q, c.t).m, E.m), 1e-14);
    found = found || entryDistance(Ri, R.m, 9) < 1e-14;
  }
  EXPECT_TRUE(found);
  // The twisted pair: the second rotation is the first turned half a turn about t.
  Mat3 half = rotation(M_PI * c.t[0], M_PI * c.t[1], M_PI * c.t[2]);
  EXPECT_LT(entryDistance(product(half, matrixOf(c.rotation[0])).m, c.rotation[1], 9), 1e-14);
}

// An E that is not essential: the poses are those of its nearest essential matrix, A
// diag(1, 1, 0) B' for E = A diag(s1, s2, s3) B' with A, B rotations.
TEST(PoseDecomposition, ProjectsOntoTheNearestEssentialMatrix) {
  Mat3 A = rotation(0.4, 0.1, -0.3), B = rotation(-0.2, 0.7, 0.1);
  const double singular[][3] = {{3, 1, 0.5}, {1, 1, 0}, {2, 1.9, 1e-3}, {1e-8, 0.7e-8, 1e-9}};
  for (const double *s : singular) {
    Mat3 S{{s[0], 0, 0, 0, s[1], 0, 0, 0, s[2]}}, D{{1, 0, 0, 0, 1, 0, 0, 0, 0}};
    Mat3 E = product(product(A, S), transposed(B));
    Mat3 nearest = product(product(A, D), transposed(B));
    PoseCandidates c;
    decomposeEssential(E.m, c);
    for (const double *Ri : c.rotation) {
      EXPECT_LT(matrixDistance(essentialOf(matrixOf(Ri), c.t).m, nearest.m), 1e-13) << s[0];
    }
  }
}

// E, -E and E times powers of two give the same bits; another scale the same pose.
TEST(PoseDecomposition, IgnoresTheScaleAndSignOfE) {
  Mat3 R = rotation(0.1, -0.2, 0.3);
  const double t[3] = {-1, 0.5, -0.7};
  Mat3 E = essentialOf(R, t);
  std::vector<double> U = viewsOf(R, t, 30, 4, 8, 9);
  Pose p = poseOf(E, U);
  for (double scale : {-1.0, 4.0, -0.125, 0x1p-900, 3.7, -1e-7, 1e200}) {
    Mat3 F = E;
    for (double &v : F.m) v *= scale;
    Pose q = poseOf(F, U);
    bool exact = std::fabs(scale) == 1 || std::fabs(scale) == 4 || std::fabs(scale) == 0.125 ||
                 std::fabs(scale) == 0x1p-900;
    if (exact) {
      EXPECT_EQ(0, memcmp(p.R, q.R, sizeof p.R)) << scale;
      EXPECT_EQ(0, memcmp(p.t, q.t, sizeof p.t)) << scale;
    }
    EXPECT_LT(entryDistance(p.R, q.R, 9), 1e-13) << scale;
    EXPECT_LT(entryDistance(p.t, q.t, 3), 1e-13) << scale;
    EXPECT_EQ(p.inFront, q.inFront) << scale;
  }
}

TEST(CalibratedRay, InvertsAnUpperTriangularCalibration) {
  const double K[9] = {900, 0, 0, 3, 700, 0, 310, 250, 1};  // with skew
  double ray[3];
  ASSERT_TRUE(calibratedRay(100, -40, K, ray));
  // K * ray is (x, y, 1) up to the ray's positive scale; its largest entry has magnitude 1.
  double u[3] = {K[0] * ray[0] + K[3] * ray[1] + K[6] * ray[2], K[4] * ray[1] + K[7] * ray[2],
                 ray[2]};
  EXPECT_GT(ray[2], 0);
  EXPECT_NEAR(u[0] / u[2], 100, 1e-12);
  EXPECT_NEAR(u[1] / u[2], -40, 1e-12);
  EXPECT_EQ(std::fmax(std::fabs(ray[0]), std::fmax(std::fabs(ray[1]), ray[2])), 1);
  // Far from the principal point the depth entry shrinks, the others stay bounded.
  ASSERT_TRUE(calibratedRay(1e300, -1e300, K, ray));
  EXPECT_GT(ray[2], 0);
  EXPECT_LE(std::fabs(ray[0]), 1);
  EXPECT_FALSE(calibratedRay(NAN, 0, K, ray));
  EXPECT_FALSE(calibratedRay(0, INFINITY, K, ray));
  const double tiny[9] = {1e-300, 0, 0, 0, 1e-300, 0, 0, 0, 1};
  EXPECT_FALSE(calibratedRay(1e10, 0, tiny, ray));  // overflows
}

// Points placed by hand about camera 1 = [I | 0] and camera 2 one unit to its right.
TEST(Cheirality, TellsWhichSideOfBothCamerasAPointIsOn) {
  const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, t[3] = {-1, 0, 0}, minusT[3] = {1, 0, 0};
  struct Case {
    double X[3];
    bool inFront;
  };
  const Case cases[] = {
      {{0, 0, 5}, true},        // ahead of both
      {{0.5, 0.2, 0.1}, true},  // close, between the two
      {{0, 0, -5}, false},      // behind both
      {{3, 0, 1}, true},        // far to the right, ahead of both
      {{-3, 0, -1}, false},     // behind both, seen through both centres' left
  };
  for (const Case &c : cases) {
    double Y[3] = {c.X[0] + t[0], c.X[1], c.X[2]};
    double a[3] = {c.X[0] / c.X[2], c.X[1] / c.X[2], 1}, b[3] = {Y[0] / Y[2], Y[1] / Y[2], 1};
    EXPECT_EQ(inFrontOfBoth(I, t, a, b), c.inFront) << c.X[0] << " " << c.X[2];
    if (!c.inFront) {
      EXPECT_TRUE(inFrontOfBoth(I, minusT, a, b)) << c.X[0] << " " << c.X[2];
    }
  }
  // Ahead of camera 1 but behind camera 2: camera 2 turned half a turn about y.
  const double turned[9] = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
  double a[3] = {0, 0, 1}, b[3] = {0.2, 0, 1};  // X = (0, 0, 5): Y = (-1, 0, -5)
  EXPECT_FALSE(inFrontOfBoth(turned, t, a, b));
  EXPECT_FALSE(inFrontOfBoth(turned, minusT, a, b));
  // Parallel rays meet at infinity: in front for either sign of t when they point the same
  // way, never when they point opposite ways.
  double p[3] = {0.2, -0.1, 1};
  EXPECT_TRUE(inFrontOfBoth(I, t, p, p));
  EXPECT_TRUE(inFrontOfBoth(I, minusT, p, p));
  const double flip[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};  // not a rotation: p turned to -p
  EXPECT_FALSE(inFrontOfBoth(flip, t, p, p));
  // Just past the tolerance the depths decide again.
  double q[3] = {0.2 + 1e-7, -0.1, 1};
  EXPECT_NE(inFrontOfBoth(I, t, p, q), inFrontOfBoth(I, minusT, p, q));
}

// The most votes win: correspondences made under two of the four poses, the larger group's
// pose is chosen and its members flagged.
TEST(RelativePose, ChoosesThePoseMostCorrespondencesAreInFrontUnder) {
  Mat3 R = rotation(0.05, 0.1, 0);
  const double t[3] = {-1, 0.1, 0.05}, minusT[3] = {1, -0.1, -0.05};
  Mat3 E = essentialOf(R, t);
  for (int majority : {30, 20}) {
    std::vector<double> U = viewsOf(R, t, majority, 4, 8, 1);
    std::vector<double> other = viewsOf(R, minusT, 50 - majority, 4, 8, 2);
    U.insert(U.end(), other.begin(), other.end());
    Pose p = poseOf(E, U);
    expectPose(p, R, majority == 30 ? t : minusT);
    EXPECT_EQ(p.count, std::max(majority, 50 - majority));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(p.inFront[i], (i < majority) == (majority == 30)) << i;
  }
}

// Columns with a NaN or Inf count for no pose and are never in front; w is not read; the
// flags may be left out.
TEST(RelativePose, SkipsNonFiniteColumnsAndNeedsNoFlags) {
  Mat3 R = rotation(0, 0.1, 0);
  const double t[3] = {-1, 0, 0.2};
  std::vector<double> U = viewsOf(R, t, 20, 4, 8, 4);
  U[6 * 3] = NAN;
  U[6 * 5 + 4] = INFINITY;
  U[6 * 7 + 1] = -INFINITY;
  for (int i = 0; i < 20; ++i) U[6 * i + 2] = U[6 * i + 5] = NAN;
  Pose p = poseOf(essentialOf(R, t), U);
  expectPose(p, R, t);
  EXPECT_EQ(p.count, 17);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(p.inFront[i], i != 3 && i != 5 && i != 7) << i;
  double R2[9], t2[3];
  EXPECT_EQ(relativePose(essentialOf(R, t).m, U.data(), 20, kK.m, kK.m, R2, t2, nullptr), 17);
  EXPECT_EQ(0, memcmp(R2, p.R, sizeof R2));
  // Not one finite column: a tie of all four, decided by the rule alone.
  std::vector<double> none(6 * 4, NAN);
  Pose q = poseOf(essentialOf(R, t), none);
  EXPECT_EQ(q.count, 0);
  EXPECT_EQ(q.inFront, std::vector<unsigned char>(4, 0));
}

// Ties: points at infinity alone vote for both signs of t under the true rotation; the
// smaller rotation wins among equal counts, then the t whose largest entry is positive.
TEST(RelativePose, BreaksTiesByTheSmallerRotationThenTheSignOfT) {
  Mat3 R = rotation(0.05, -0.1, 0.02);
  for (double tz : {1.0, -1.0}) {
    const double t[3] = {-0.3, 0.1, tz};
    std::vector<double> far = viewsOf(R, t, 40, 1e14, 1e15, 6);
    Pose p = poseOf(essentialOf(R, t), far);
    const double positive[3] = {-0.3 * tz, 0.1 * tz, 1};
    expectPose(p, R, positive);
    EXPECT_EQ(p.count, 40);
  }
  // No correspondence in front of any pose: the smaller of the twisted pair.
  Mat3 small = rotation(0.1, 0, 0);
  const double t[3] = {0, 0, 1};
  std::vector<double> none(6, NAN);
  Pose p = poseOf(essentialOf(small, t), none);
  expectPose(p, small, t);
}

TEST(RelativePose, TakesEachViewsCalibration) {
  Mat3 R = rotation(0.05, 0.1, 0);
  const double t[3] = {-1, 0.1, 0.05};
  const Mat3 K1{{1200, 0, 0, 2, 1100, 0, 300, 200, 1}}, K2{{-600, 0, 0, 0, 650, 0, 330, 250, 1}};
  std::vector<double> U = viewsOf(R, t, 40, 4, 8, 8, 0, K1, K2);
  Pose p = poseOf(essentialOf(R, t), U, K1, K2);
  expectPose(p, R, t);
  EXPECT_EQ(p.count, 40);
  // The calibrations swapped read other rays: not every point is then in front.
  Pose q = poseOf(essentialOf(R, t), U, K2, K1);
  EXPECT_LT(q.count, 40);
}

TEST(RelativePose, AcceptsOnlyAUsableEssentialMatrix) {
  const double E[9] = {0, 0, 0, 0, 0, 1, 0, -1, 0};
  EXPECT_TRUE(isUsableEssential(E));
  double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(isUsableEssential(zero));
  zero[4] = -0.0;
  EXPECT_FALSE(isUsableEssential(zero));
  for (int k = 0; k < 9; ++k) {
    double bad[9];
    memcpy(bad, E, sizeof bad);
    bad[k] = k % 2 ? NAN : -INFINITY;
    EXPECT_FALSE(isUsableEssential(bad)) << k;
  }
}

}  // namespace
