// The five-point solver's real-root finder: polynomials made from known roots, simple and
// repeated, clustered and spread over many magnitudes, among complex pairs.
#include "realroots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The coefficients, ascending, of prod (t - real[i]) times prod ((t - a)^2 + b^2) over the
// complex pairs a +- bi.
std::vector<double> fromRoots(const std::vector<double> &real,
                              const std::vector<std::pair<double, double>> &complex) {
  std::vector<double> p = {1};
  auto times = [&p](const std::vector<double> &q) {
    std::vector<double> r(p.size() + q.size() - 1, 0);
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = 0; j < q.size(); ++j) r[i + j] += p[i] * q[j];
    p = r;
  };
  for (double x : real) times({-x, 1});
  for (auto c : complex) times({c.first * c.first + c.second * c.second, -2 * c.first, 1});
  return p;
}

std::vector<double> rootsOf(const std::vector<double> &p) {
  double roots[kRealRootsMaxDegree];
  int n = realRoots(p.data(), int(p.size()) - 1, roots);
  return std::vector<double>(roots, roots + n);
}

struct Case {
  const char *name;
  std::vector<double> real;  // with repetitions
  std::vector<std::pair<double, double>> complex;
  std::vector<double> distinct;  // ascending
  double tolerance;              // relative to the root's size, at least 1
};

TEST(RealRoots, FindsEachDistinctRootOnceInAscendingOrder) {
  const Case cases[] = {
      {"linear", {2.5}, {}, {2.5}, 1e-15},
      {"ten real",
       {-9, -7, -5, -3, -1, 1, 3, 5, 7, 9},
       {},
       {-9, -7, -5, -3, -1, 1, 3, 5, 7, 9},
       1e-9},
      {"none real", {}, {{1, 2}, {-3, 0.5}, {0, 1}, {2, 3}, {-1, 4}}, {}, 0},
      {"two real among complex", {-0.5, 4}, {{1, 2}, {-3, 0.5}, {0, 1}, {2, 3}}, {-0.5, 4}, 1e-12},
      {"double", {1, 1, -2, 3}, {{0, 1}, {2, 2}, {-1, 1}}, {-2, 1, 3}, 1e-7},
      {"triple", {0.5, 0.5, 0.5, -1}, {{0, 1}, {2, 2}, {-1, 1}}, {-1, 0.5}, 1e-4},
      {"close pair", {1, 1.001, -2}, {{0, 1}, {2, 2}, {-1, 1}}, {-2, 1, 1.001}, 1e-9},
      {"spread magnitudes",
       {1e-3, -0.2, 30, -4e3},
       {{0, 1}, {2, 2}, {-1, 1}},
       {-4e3, -0.2, 1e-3, 30},
       1e-12},
      {"zero root", {0, 2, -3}, {{1, 1}, {0, 2}}, {-3, 0, 2}, 1e-12},
  };
  for (const Case &c : cases) {
    std::vector<double> found = rootsOf(fromRoots(c.real, c.complex));
    // A repeated root may come out once, or as the close roots its rounded coefficients
    // have: at least each distinct root, at most each with its multiplicity.
    EXPECT_GE(found.size(), c.distinct.size()) << c.name;
    EXPECT_LE(found.size(), c.real.size()) << c.name;
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << c.name;
    auto near = [&c](double a, double b) {
      return std::fabs(a - b) <= c.tolerance * std::fmax(1, std::fabs(b));
    };
    for (double r : c.distinct) {
      bool seen = false;
      for (double x : found) seen = seen || near(x, r);
      EXPECT_TRUE(seen) << c.name << ": " << r << " missing";
    }
    for (double x : found) {
      bool real = false;
      for (double r : c.distinct) real = real || near(x, r);
      EXPECT_TRUE(real) << c.name << ": " << x << " is no root";
    }
  }
}

// Degree ten, any number of real roots among complex pairs, all apart from each other.
TEST(RealRoots, FindsEveryRealRootOfRandomPolynomials) {
  std::mt19937 rng(12);
  std::uniform_real_distribution<double> place(-5, 5), imaginary(0.05, 3);
  for (int trial = 0; trial < 2000; ++trial) {
    const int real = 2 * (trial % 6);
    std::vector<double> roots;
    while (int(roots.size()) < real) {
      double x = place(rng);
      bool apart = true;
      for (double r : roots) apart = apart && std::fabs(r - x) > 0.2;
      if (apart) roots.push_back(x);
    }
    std::vector<std::pair<double, double>> complex;
    for (int k = real; k < 10; k += 2) complex.push_back({place(rng), imaginary(rng)});
    std::vector<double> found = rootsOf(fromRoots(roots, complex));
    std::sort(roots.begin(), roots.end());
    ASSERT_EQ(found.size(), roots.size()) << "trial " << trial;
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_NEAR(found[i], roots[i], 1e-7) << "trial " << trial;
  }
}

}  // namespace
