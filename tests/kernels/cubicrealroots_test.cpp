#include "cubicrealroots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "randomvalues.h"

namespace {

std::vector<double> solve(double a, double b, double c, double d) {
  const double p[4] = {a, b, c, d};
  double roots[3];
  int n = cubicRealRoots(p, roots);
  return std::vector<double>(roots, roots + n);
}

struct Exact {
  double p[4];
  std::vector<double> roots;  // bit for bit
};

// Cases where the formulas give known bits.
TEST(CubicRealRoots, ExactCases) {
  const Exact cases[] = {
      {{1, 0, 0, -1}, {1}},
      {{1, 0, 0, -8}, {2}},
      {{1, 0, 0, -1000}, {9.999999999999998}},  // pow with exponent 1/3, not cbrt
      {{1, 0, -3, 2}, {-2, 1.0000000000000018, 1.0000000000000018}},
      {{1, 0, 0, -2e-200}, {0, 0, 0}},  // G*G underflows: H = 0, t = 0, x clamped
      {{1, 0, 0, 1}, {-1}},             // cancelling base, mended
      {{1, 3, 3, 2}, {-2}},             // (x + 1)^3 + 1
      {{1, 0, 0, 0}, {0, 0, 0}},        // triple roots, mended
      {{1, -3, 3, -1}, {1, 1, 1}},
  };
  for (const Exact &c : cases) {
    std::vector<double> r = solve(c.p[0], c.p[1], c.p[2], c.p[3]);
    ASSERT_EQ(r.size(), c.roots.size())
        << c.p[0] << " " << c.p[1] << " " << c.p[2] << " " << c.p[3];
    for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], c.roots[i]) << "root " << i;
  }
}

struct Approximate {
  double p[4];
  std::vector<double> roots;  // in the formulas' order
};

TEST(CubicRealRoots, RootOrderAndCount) {
  const Approximate cases[] = {
      {{1, -6, 11, -6}, {3, 1, 2}},    // G = 0: largest, smallest, middle
      {{2, -4, -22, 24}, {-3, 4, 1}},  // G > 0: smallest, largest, middle
      {{1, 1, 1, 1}, {-1}},            // (x + 1)(x^2 + 1)
      {{1, -5, 8, -4}, {1}},           // H rounds positive: the double root 2 is lost
      {{1, 0, -1, 0}, {1, -1, 0}},     // middle root misses 0 as P falls short of pi/3
      {{1, 0, 9e-10, 2}, {-std::cbrt(2.0)}},
  };
  for (const Approximate &c : cases) {
    std::vector<double> r = solve(c.p[0], c.p[1], c.p[2], c.p[3]);
    ASSERT_EQ(r.size(), c.roots.size())
        << c.p[0] << " " << c.p[1] << " " << c.p[2] << " " << c.p[3];
    for (size_t i = 0; i < r.size(); ++i) EXPECT_NEAR(r[i], c.roots[i], 1e-8) << "root " << i;
  }
  std::vector<double> odd = solve(1, 0, -1, 0);
  EXPECT_NEAR(odd[2], -1.1e-15, 0.1e-15);
}

TEST(CubicRealRoots, OnlyTheRatiosToTheLeadingCoefficientEnter) {
  EXPECT_TRUE(sameBits(solve(-1, 6, -11, 6), solve(1, -6, 11, -6)));
}

TEST(CubicRealRoots, NaNAnywhereGivesThreeNaN) {
  for (int position = 0; position < 4; ++position) {
    double p[4] = {1, -6, 11, -6}, roots[3];
    p[position] = NAN;
    ASSERT_EQ(cubicRealRoots(p, roots), 3) << "NaN at " << position;
    for (double r : roots) EXPECT_TRUE(std::isnan(r)) << "NaN at " << position;
  }
}

// x^3 + c*x + d with 0 < c < 1 has one real root; without the mend many of these cancelled
// to NaN or an infinity. Cardano's last subtraction u - Q/u still rounds at the size of
// u ~ sqrt(c/3), so the error bound is relative to that, against a root refined by Newton's
// method in extended precision.
TEST(CubicRealRoots, OneRealRootWithoutCancellation) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> exponent(-6, 0), constant(-10, 10);
  for (int trial = 0; trial < 20000; ++trial) {
    double c = std::pow(10.0, exponent(rng)), d = constant(rng);
    std::vector<double> r = solve(1, 0, c, d);
    ASSERT_EQ(r.size(), 1u) << "c = " << c << ", d = " << d;
    ASSERT_TRUE(std::isfinite(r[0])) << "c = " << c << ", d = " << d;
    long double x = r[0];
    for (int step = 0; step < 4; ++step) x -= (x * x * x + c * x + d) / (3 * x * x + c);
    double size = std::fabs(r[0]) + 2 * std::sqrt(c / 3);
    ASSERT_NEAR(r[0], static_cast<double>(x), 8 * DBL_EPSILON * size)
        << "c = " << c << ", d = " << d;
  }
}

TEST(CubicRealRoots, ThreeSeparatedRootsAreRecovered) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> position(-10, 10), scale(0.5, 4);
  for (int trial = 0; trial < 2000; ++trial) {
    double r[3] = {position(rng), position(rng), position(rng)};
    std::sort(r, r + 3);
    if (r[1] - r[0] < 1 || r[2] - r[1] < 1) continue;
    double a = scale(rng) * (trial % 2 ? 1 : -1);
    double b = -a * (r[0] + r[1] + r[2]);
    double c = a * (r[0] * r[1] + r[0] * r[2] + r[1] * r[2]);
    double d = -a * r[0] * r[1] * r[2];
    std::vector<double> got = solve(a, b, c, d);
    ASSERT_EQ(got.size(), 3u);
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], r[i], 1e-10) << "trial " << trial;
  }
}

struct Lower {
  const char *what;
  double p[4];
  std::vector<double> roots;
};

// a = 0: the real roots of b*x^2 + c*x + d, ascending.
TEST(CubicRealRoots, ZeroLeadingCoefficient) {
  const Lower cases[] = {
      {"two roots", {0, 1, -3, 2}, {1, 2}},
      {"two roots, c = 0", {0, 1, 0, -4}, {-2, 2}},
      {"negative b", {0, -2, 2, 4}, {-1, 2}},
      {"double root", {0, 1, 2, 1}, {-1, -1}},
      {"double root at 0", {0, 3, 0, 0}, {0, 0}},
      {"complex pair", {0, 1, 0, 1}, {}},
      {"linear", {0, 0, 2, -4}, {2}},
      {"constant", {0, 0, 0, 5}, {}},
      {"zero polynomial", {0, 0, 0, 0}, {}},
  };
  for (const Lower &c : cases) {
    std::vector<double> r = solve(c.p[0], c.p[1], c.p[2], c.p[3]);
    EXPECT_EQ(r, c.roots) << c.what;
  }
  // The small root of x^2 + 1e8 x + 1 keeps its digits: -1e-8 * (1 + 1e-16 + ...).
  std::vector<double> r = solve(0, 1, 1e8, 1);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_NEAR(r[1], -1.0000000000000001e-8, 2 * DBL_EPSILON * 1e-8);
  EXPECT_NEAR(r[0], -1e8, 2 * DBL_EPSILON * 1e8);
}

TEST(CubicRealRoots, ZeroLeadingCoefficientWithNonFiniteOthersStaysThreeNaN) {
  for (double bad : {NAN, INFINITY}) {
    for (int position = 1; position < 4; ++position) {
      double p[4] = {0, 1, -3, 2}, roots[3];
      p[position] = bad;
      ASSERT_EQ(cubicRealRoots(p, roots), 3) << bad << " at " << position;
      for (double x : roots) EXPECT_TRUE(std::isnan(x)) << bad << " at " << position;
    }
  }
}

}  // namespace
