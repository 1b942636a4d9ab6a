// triangulate's kernel: the fundamental matrix and centres from the cameras and their
// checks, the optimal correction against a search of the epipolar pencil, the rays met,
// and every point of scenes of each kind recovered from exact views.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "cameras.h"
#include "lineartriangulation.h"
#include "optimalcorrection.h"
#include "triangulation.h"

namespace {

struct Camera {
  double P[12];  // column-major
};

// P = K * [R t] with R = Ry(a) * Rx(b), K of an 800-pixel focal length, centre (320, 240).
Camera camera(double a, double b, const double t[3]) {
  const double Ry[3][3] = {{cos(a), 0, sin(a)}, {0, 1, 0}, {-sin(a), 0, cos(a)}};
  const double Rx[3][3] = {{1, 0, 0}, {0, cos(b), -sin(b)}, {0, sin(b), cos(b)}};
  const double K[3][3] = {{800, 0, 320}, {0, 800, 240}, {0, 0, 1}};
  double Rt[3][4];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      Rt[r][c] = 0;
      for (int k = 0; k < 3; ++k) Rt[r][c] += Ry[r][k] * Rx[k][c];
    }
    Rt[r][3] = t[r];
  }
  Camera cam;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += K[r][k] * Rt[k][c];
      cam.P[r + 3 * c] = v;
    }
  return cam;
}

Camera randomCamera(std::mt19937 &rng) {
  std::normal_distribution<double> gauss(0, 1);
  Camera cam;
  for (double &p : cam.P) p = gauss(rng);
  return cam;
}

// (x, y) of P * [X; 1].
void project(const Camera &cam, const double X[3], double &x, double &y) {
  double p[3];
  for (int r = 0; r < 3; ++r)
    p[r] = cam.P[r] * X[0] + cam.P[r + 3] * X[1] + cam.P[r + 6] * X[2] + cam.P[r + 9];
  x = p[0] / p[2];
  y = p[1] / p[2];
}

// u1' * F * u2 and the largest of its terms' magnitudes, the scale of its rounding.
double constraint(const double F[9], double x1, double y1, double x2, double y2, double &scale) {
  const double u1[3] = {x1, y1, 1}, u2[3] = {x2, y2, 1};
  double sum = 0;
  scale = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double term = u1[i] * F[i + 3 * j] * u2[j];
      sum += term;
      scale = std::fmax(scale, std::fabs(term));
    }
  return sum;
}

TEST(TriangulateCameras, FundamentalMatrixHoldsForEveryPointInTheConventionU1FU2) {
  std::mt19937 rng(4);
  std::normal_distribution<double> gauss(0, 1);
  for (int trial = 0; trial < 20; ++trial) {
    Camera c1 = randomCamera(rng), c2 = randomCamera(rng);
    double F[9];
    fundamentalFromCameras(c1.P, c2.P, F);
    double transposedWorst = 0;
    for (int i = 0; i < 20; ++i) {
      double X[3] = {gauss(rng), gauss(rng), gauss(rng)}, x1, y1, x2, y2, scale;
      project(c1, X, x1, y1);
      project(c2, X, x2, y2);
      double residual = constraint(F, x1, y1, x2, y2, scale);
      EXPECT_LT(std::fabs(residual), 1e-12 * scale);
      // The other convention, u2' * F * u1, fails: F is not symmetric.
      transposedWorst =
          std::fmax(transposedWorst, std::fabs(constraint(F, x2, y2, x1, y1, scale)) / scale);
    }
    EXPECT_GT(transposedWorst, 1e-6);
    // Rank 2: its epipoles are the cameras' centres seen by the other camera.
    double C1[4], C2[4];
    cameraCentre(c1.P, C1);
    cameraCentre(c2.P, C2);
    for (int k = 0; k < 3; ++k) {
      double Pc1 = 0, Pc2 = 0;
      for (int c = 0; c < 4; ++c) Pc1 += c1.P[k + 3 * c] * C1[c], Pc2 += c2.P[k + 3 * c] * C2[c];
      EXPECT_LT(std::fabs(Pc1), 1e-12);
      EXPECT_LT(std::fabs(Pc2), 1e-12);
    }
    double e2[3], norm = 0, Fnorm = 0;  // P2 * C1, the first centre in view 2: F * e2 = 0
    for (int k = 0; k < 3; ++k) {
      e2[k] = 0;
      for (int c = 0; c < 4; ++c) e2[k] += c2.P[k + 3 * c] * C1[c];
      norm += e2[k] * e2[k];
    }
    for (int k = 0; k < 9; ++k) Fnorm += F[k] * F[k];
    for (int r = 0; r < 3; ++r)
      EXPECT_LT(std::fabs(F[r] * e2[0] + F[r + 3] * e2[1] + F[r + 6] * e2[2]),
                1e-12 * sqrt(norm * Fnorm));
  }
}

struct CameraCase {
  const char *name;
  Camera c1, c2;
  CameraPairStatus status;
};

void PrintTo(const CameraCase &c, std::ostream *os) { *os << c.name; }

std::vector<CameraCase> cameraCases() {
  const double t0[3] = {0, 0, 0}, t1[3] = {-1, 0.1, 0.05};
  Camera a = camera(0, 0, t0), b = camera(0.15, 0.05, t1);
  std::vector<CameraCase> cases = {{"fine", a, b, kCamerasFine}};
  Camera bad = a;
  bad.P[4] = NAN;
  cases.push_back({"P1 with a NaN", bad, b, kCamera1NotFinite});
  bad = b;
  bad.P[11] = -INFINITY;
  cases.push_back({"P2 with an Inf", a, bad, kCamera2NotFinite});
  bad = a;
  for (int c = 0; c < 4; ++c) bad.P[2 + 3 * c] = 0;
  cases.push_back({"P1 with a zero row", bad, b, kCamera1RankDeficient});
  bad = b;  // its third row the sum of the first two, in floating point
  for (int c = 0; c < 4; ++c) bad.P[2 + 3 * c] = bad.P[3 * c] * 0.3 + bad.P[1 + 3 * c] * 0.7;
  cases.push_back({"P2 with dependent rows", a, bad, kCamera2RankDeficient});
  Camera zero{};
  cases.push_back({"P2 zero", a, zero, kCamera2RankDeficient});
  // The same centre: P2 = A * P1 for an invertible A, and a camera that only rotated.
  const double A[9] = {2, 0.1, -0.3, 0.5, 1, 0.2, 0.1, 0.4, 3};
  Camera same;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      same.P[r + 3 * c] = A[r] * b.P[3 * c] + A[r + 3] * b.P[1 + 3 * c] + A[r + 6] * b.P[2 + 3 * c];
  cases.push_back({"P2 = A * P1", b, same, kCamerasShareCentre});
  cases.push_back({"rotation only", a, camera(0.3, -0.2, t0), kCamerasShareCentre});
  // A small baseline is no shared centre.
  const double small[3] = {1e-6, 0, 0};
  cases.push_back({"baseline 1e-6", a, camera(0, 0, small), kCamerasFine});
  return cases;
}

class TriangulateCameraChecks : public ::testing::TestWithParam<CameraCase> {};

TEST_P(TriangulateCameraChecks, GiveTheirStatus) {
  CameraPair pair;
  EXPECT_EQ(prepareCameras(GetParam().c1.P, GetParam().c2.P, pair), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Table, TriangulateCameraChecks, ::testing::ValuesIn(cameraCases()));

TEST(TriangulateCameras, DepthSignFollowsTheDeterminantAndFIsUnitNorm) {
  const double t0[3] = {0, 0, 0}, t1[3] = {-1, 0.1, 0.05};
  Camera a = camera(0, 0, t0), b = camera(0.15, 0.05, t1);
  for (double s : {1.0, -1.0, 1e-200, -1e200}) {
    Camera sb = b;
    for (double &p : sb.P) p *= s;
    CameraPair pair;
    ASSERT_EQ(prepareCameras(a.P, sb.P, pair), kCamerasFine) << s;
    EXPECT_EQ(pair.sign1, 1);
    EXPECT_EQ(pair.sign2, s > 0 ? 1 : -1) << s;
    double norm = 0;
    for (double f : pair.F) norm += f * f;
    EXPECT_NEAR(norm, 1, 1e-14) << s;
  }
}

// The least of d(u1, l1)^2 + d(u2, l2)^2 over the pencil of epipolar lines (l1 through the
// first epipole, l2 = F' * q for a point q of l1), by a fine search of the line's angle
// refined by golden sections: the optimal correction's displacement, found another way.
double pencilMinimum(const double F[9], double x1, double y1, double x2, double y2) {
  // The first epipole: F' * e = 0, the cross product of two columns of F.
  double e[3] = {F[1] * F[5] - F[2] * F[4], F[2] * F[3] - F[0] * F[5], F[0] * F[4] - F[1] * F[3]};
  e[0] /= e[2], e[1] /= e[2], e[2] = 1;
  auto cost = [&](double theta) {
    // The line through e in direction v = (cos, sin, 0); the epipolar line of any of its
    // points q = e + s * v is F' * q = s * F' * v, as F' * e = 0.
    double v[3] = {cos(theta), sin(theta), 0};
    double l1[3] = {-v[1], v[0], e[0] * v[1] - e[1] * v[0]};
    double l2[3];
    for (int j = 0; j < 3; ++j) l2[j] = F[3 * j] * v[0] + F[1 + 3 * j] * v[1];
    double d1 = l1[0] * x1 + l1[1] * y1 + l1[2], d2 = l2[0] * x2 + l2[1] * y2 + l2[2];
    return d1 * d1 / (l1[0] * l1[0] + l1[1] * l1[1]) + d2 * d2 / (l2[0] * l2[0] + l2[1] * l2[1]);
  };
  const int steps = 20000;
  const double pi = 3.14159265358979323846;
  int best = 0;
  for (int k = 1; k < steps; ++k)
    if (cost(pi * k / steps) < cost(pi * best / steps)) best = k;
  double lo = pi * (best - 1) / steps, hi = pi * (best + 1) / steps;
  const double g = (sqrt(5.0) - 1) / 2;
  for (int k = 0; k < 100; ++k) {
    double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (cost(a) < cost(b))
      hi = b;
    else
      lo = a;
  }
  return cost((lo + hi) / 2);
}

TEST(TriangulateCorrection, LandsOnTheConstraintAtTheLeastDisplacement) {
  const double t0[3] = {0, 0, 0}, t1[3] = {-1, 0.1, 0.05};
  Camera a = camera(0, 0, t0), b = camera(0.15, 0.05, t1);
  CameraPair pair;
  ASSERT_EQ(prepareCameras(a.P, b.P, pair), kCamerasFine);
  std::mt19937 rng(8);
  std::normal_distribution<double> gauss(0, 1);
  std::uniform_real_distribution<double> unit(0, 1);
  for (double noise : {0.0, 0.5, 3.0, 30.0}) {
    for (int i = 0; i < 40; ++i) {
      double X[3] = {4 * (unit(rng) - 0.5), 4 * (unit(rng) - 0.5), 4 + 4 * unit(rng)};
      double x1, y1, x2, y2;
      project(a, X, x1, y1);
      project(b, X, x2, y2);
      x1 += noise * gauss(rng), y1 += noise * gauss(rng);
      x2 += noise * gauss(rng), y2 += noise * gauss(rng);
      double c1 = x1, d1 = y1, c2 = x2, d2 = y2, scale;
      correctPair(pair.F, c1, d1, c2, d2);
      double residual = constraint(pair.F, c1, d1, c2, d2, scale);
      EXPECT_LT(std::fabs(residual), 1e-13 * scale);
      double moved = (c1 - x1) * (c1 - x1) + (d1 - y1) * (d1 - y1) + (c2 - x2) * (c2 - x2) +
                     (d2 - y2) * (d2 - y2);
      if (noise == 0) {
        EXPECT_LT(moved, 1e-20);
      } else {
        double least = pencilMinimum(pair.F, x1, y1, x2, y2);
        EXPECT_NEAR(moved, least, 1e-9 * least + 1e-12) << "noise " << noise;
      }
    }
  }
}

TEST(TriangulateRays, MeetWhereTheyCrossAtInfinityWhenParallelAndNowhereWhenOne) {
  const double P1[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};   // [I 0]
  const double P2[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0};  // [I -e1]: centre (1, 0, 0)
  double X[4];
  intersectRays(P1, P2, 0.25, -0.5, 0, -0.5, X);  // the point (1, -2, 4)
  EXPECT_NEAR(X[0] / X[3], 1, 1e-15);
  EXPECT_NEAR(X[1] / X[3], -2, 1e-15);
  EXPECT_NEAR(X[2] / X[3], 4, 1e-15);
  intersectRays(P1, P2, 0.5, 0.25, 0.5, 0.25, X);  // parallel rays: the direction (2, 1, 4)
  EXPECT_EQ(X[3], 0);
  EXPECT_NEAR(X[0] / X[2], 0.5, 1e-15);
  EXPECT_NEAR(X[1] / X[2], 0.25, 1e-15);
  intersectRays(P1, P2, 1e30, 0, 1e30, 0, X);  // near the epipoles (at infinity on x)
  for (double v : X) EXPECT_TRUE(std::isfinite(v));
  // NaN in an equation of every triple (overflowed products give those too): X = 0, never
  // what it held before.
  X[0] = X[1] = X[2] = X[3] = 7;
  intersectRays(P1, P2, NAN, 0.5, NAN, 0.5, X);
  for (double v : X) EXPECT_EQ(v, 0);
}

struct SceneCase {
  const char *name;
  double a, b, t[3];  // the second camera; the first is K * [I 0]
  double near, far;   // depths of the points
};

void PrintTo(const SceneCase &c, std::ostream *os) { *os << c.name; }

const SceneCase kScenes[] = {
    {"general", 0.15, 0.05, {-1, 0.1, 0.05}, 4, 8},
    {"forward motion", 0, 0, {0.02, 0.01, -1}, 4, 8},
    {"backward motion", 0.01, 0, {0, 0, 1}, 4, 8},
    {"small baseline", 1e-3, 0, {-5e-3, 0, 0}, 4, 8},
    {"far away", 0.01, 0, {-1, 0, 0}, 1e3, 1e4},
    {"wide turn", 0.6, -0.2, {-3, 1, 0.5}, 2, 20},
};

class TriangulateScenes : public ::testing::TestWithParam<SceneCase> {};

// Exact views: every point within a relative 1e-9, reprojecting to its pixels, in front.
TEST_P(TriangulateScenes, RecoverEveryPointFromExactViews) {
  const SceneCase &s = GetParam();
  const double t0[3] = {0, 0, 0};
  Camera c1 = camera(0, 0, t0), c2 = camera(s.a, s.b, s.t);
  CameraPair pair;
  ASSERT_EQ(prepareCameras(c1.P, c2.P, pair), kCamerasFine);
  const int N = 500;
  std::mt19937 rng(6);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> U(6 * N), truth(3 * N), X(3 * N), errors(N);
  std::vector<unsigned char> inFront(N);
  for (int i = 0; i < N; ++i) {
    double *p = &truth[3 * i], *u = &U[6 * i];
    p[0] = (unit(rng) - 0.5) * s.near;
    p[1] = (unit(rng) - 0.5) * s.near;
    p[2] = s.near + (s.far - s.near) * unit(rng);
    project(c1, p, u[0], u[1]);
    project(c2, p, u[3], u[4]);
    u[2] = u[5] = NAN;  // never read
  }
  triangulatePoints(pair, U.data(), N, X.data(), errors.data(), inFront.data());
  for (int i = 0; i < N; ++i) {
    const double *p = &truth[3 * i], *x = &X[3 * i];
    double d = std::hypot(std::hypot(x[0] - p[0], x[1] - p[1]), x[2] - p[2]);
    EXPECT_LT(d, 1e-9 * std::hypot(std::hypot(p[0], p[1]), p[2])) << "point " << i;
    EXPECT_LT(errors[i], 1e-9) << "point " << i;
    EXPECT_EQ(inFront[i], 1) << "point " << i;
  }
  // Without the optional outputs, the same points.
  std::vector<double> Y(3 * N);
  triangulatePoints(pair, U.data(), N, Y.data(), nullptr, nullptr);
  EXPECT_EQ(X, Y);
}

INSTANTIATE_TEST_SUITE_P(Table, TriangulateScenes, ::testing::ValuesIn(kScenes));

TEST(TriangulatePoints, GiveNaNForNonFiniteCoordinatesAndTheErrorOfThePointGiven) {
  const double t0[3] = {0, 0, 0}, t1[3] = {-1, 0.1, 0.05};
  Camera c1 = camera(0, 0, t0), c2 = camera(0.15, 0.05, t1);
  CameraPair pair;
  ASSERT_EQ(prepareCameras(c1.P, c2.P, pair), kCamerasFine);
  const double p[3] = {0.3, -0.2, 5};
  double u[6];
  project(c1, p, u[0], u[1]);
  project(c2, p, u[3], u[4]);
  u[4] += 2;  // 2 px off in view 2 only: the optimum shares it, sqrt((1 + 1) / 2) = 1 px at most
  std::vector<double> U;
  const int bad[4] = {0, 1, 3, 4};
  for (int k = 0; k < 4; ++k) {
    U.insert(U.end(), u, u + 6);
    U[6 * k + bad[k]] = k % 2 ? NAN : -INFINITY;
  }
  U.insert(U.end(), u, u + 6);
  double X[15], errors[5];
  unsigned char inFront[5];
  triangulatePoints(pair, U.data(), 5, X, errors, inFront);
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(std::isnan(X[3 * k]) && std::isnan(X[3 * k + 1]) && std::isnan(X[3 * k + 2]));
    EXPECT_TRUE(std::isnan(errors[k]));
    EXPECT_EQ(inFront[k], 0);
  }
  // The error is measured against the pixels given, not the corrected ones.
  double x1, y1, x2, y2;
  project(c1, X + 12, x1, y1);
  project(c2, X + 12, x2, y2);
  double d1 = std::hypot(x1 - u[0], y1 - u[1]), d2 = std::hypot(x2 - u[3], y2 - u[4]);
  EXPECT_NEAR(errors[4], sqrt((d1 * d1 + d2 * d2) / 2), 1e-12);
  EXPECT_GT(errors[4], 0.5);
  EXPECT_LT(errors[4], 1);
  EXPECT_EQ(inFront[4], 1);
}

}  // namespace
