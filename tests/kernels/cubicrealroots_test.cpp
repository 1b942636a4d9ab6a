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

// b*x^2 + c*x + d by the formula of the a = 0 case without scaling, and whether each value
// on the way stayed in range: zero, or normal and finite.
struct Unscaled {
  std::vector<double> roots;
  bool inRange;
};

Unscaled unscaledQuadratic(double b, double c, double d) {
  bool inRange = true;
  auto check = [&inRange](double v) {
    if (v != 0 && !std::isnormal(v)) inRange = false;
    return v;
  };
  double discriminant = check(check(c * c) - check(check(4 * b) * d));
  if (discriminant < 0) return {{}, inRange};
  double q = check(-check(c + std::copysign(check(std::sqrt(discriminant)), c)) / 2);
  if (discriminant == 0) return {{check(q / b), q / b}, inRange};
  double r1 = check(q / b), r2 = check(d / q);
  return {{std::fmin(r1, r2), std::fmax(r1, r2)}, inRange};
}

// Scaling by a power of two is exact, so it changes no bit wherever the unscaled formula
// stayed in range: coefficients of moderate size, of one large or small size, and spread
// over more than the normal exponent range.
TEST(CubicRealRoots, ZeroLeadingCoefficientKeepsItsBitsWhereTheUnscaledFormulaWasInRange) {
  const double quadratics[][3] = {
      {1, -3, 2},
      {1, 0, -4},
      {-2, 2, 4},
      {1, 2, 1},
      {3, 0, 0},
      {1, 1e8, 1},
      {1, 0, 1},
      {0.1, 0.7, -0.3},
      {1e-5, 3, 7e2},
      {-7.25, 1e-3, 1e4},
      {1e150, -3e150, 2e150},
      {1e-150, -3e-150, 2e-150},
      {3, -1e154, 1},
      {1e-300, 1, 1},
      {0x1p-600, 2, 0x1p500},            // b and d 1100 binades apart
      {-0x1.8p-900, 0x1p-200, 0x1p300},  // 1200 binades
  };
  for (const auto &q : quadratics) {
    Unscaled expected = unscaledQuadratic(q[0], q[1], q[2]);
    ASSERT_TRUE(expected.inRange) << q[0] << " " << q[1] << " " << q[2];
    EXPECT_TRUE(sameBits(solve(0, q[0], q[1], q[2]), expected.roots))
        << q[0] << " " << q[1] << " " << q[2];
  }
  // Coefficients of random sign and size from 1e-150 to 1e150 each.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> exponent(-150, 150), mantissa(1, 10);
  std::bernoulli_distribution negative(0.5);
  auto coefficient = [&] {
    double v = mantissa(rng) * std::pow(10.0, exponent(rng));
    return negative(rng) ? -v : v;
  };
  for (int trial = 0; trial < 20000; ++trial) {
    double b = coefficient(), c = coefficient(), d = coefficient();
    Unscaled expected = unscaledQuadratic(b, c, d);
    if (!expected.inRange) continue;
    ASSERT_TRUE(sameBits(solve(0, b, c, d), expected.roots)) << b << " " << c << " " << d;
  }
}

// (x - 1)(x - 2), (x - 1)^2 and x^2 + 1 times s: the roots are those of the polynomial,
// whatever s. Unscaled, c*c and (4*b)*d overflowed (1e200: NaN, NaN) or underflowed
// (1e-180: the discriminant 0, a double root 1.5) for s far from 1.
TEST(CubicRealRoots, ZeroLeadingCoefficientOfAnySize) {
  for (int e : {-1074, -1000, -600, -540, -520, -200, 0, 200, 520, 540, 600, 1000, 1022}) {
    double s = std::ldexp(1.0, e);  // exact: the bits of the roots are known
    EXPECT_EQ(solve(0, s, -3 * s, 2 * s), (std::vector<double>{1, 2})) << "2^" << e;
    EXPECT_EQ(solve(0, s, -2 * s, s), (std::vector<double>{1, 1})) << "2^" << e;
    EXPECT_EQ(solve(0, s, 0, s), std::vector<double>{}) << "2^" << e;
  }
  for (double s : {1e-300, 1e-250, 1e-180, 1e-100, 1e100, 1e200, 1e250, 1e300}) {
    std::vector<double> r = solve(0, s, -3 * s, 2 * s);  // -3 * s rounded
    ASSERT_EQ(r.size(), 2u) << s;
    EXPECT_NEAR(r[0], 1, 4 * DBL_EPSILON) << s;
    EXPECT_NEAR(r[1], 2, 8 * DBL_EPSILON) << s;
  }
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
