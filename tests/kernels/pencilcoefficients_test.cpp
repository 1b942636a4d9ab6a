/*
 * Checks pencilCoefficients against p(t) = det(B + t(A - B)), whose coefficients it writes lowest
 * power first. Hand-worked pencils come first, then random integer matrices compared with an
 * integer determinant, then NaN inputs. Comparisons are exact throughout, with no tolerance, and
 * the NaN test reuses the second worked example.
 */
#include "pencilcoefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace {

struct Pencil {
  const char *what;
  double A[9], B[9];  // column-major
  // Ascending powers of t, so c[0] = det B and the four sum to det A: in the singular example 0 +
  // 38 - 43 + 12 = 7.
  double c[4];
};

// Worked examples whose coefficients follow from p(t) by hand.
const Pencil kExamples[] = {
    {"A = diag(1, 2, 3), B = I: (1 + t)(1 + 2t)",
     {1, 0, 0, 0, 2, 0, 0, 0, 3},
     {1, 0, 0, 0, 1, 0, 0, 0, 1},
     {1, 3, 2, 0}},
    {"singular B, det A = 7",
     {2, 0, 1, 1, 3, 0, 0, 1, 1},
     {1, 2, 3, 2, 4, 6, 0, 1, 5},
     {0, 38, -43, 12}},
    {"A = 0, B = 2I: 8(1 - t)^3",
     {0, 0, 0, 0, 0, 0, 0, 0, 0},
     {2, 0, 0, 0, 2, 0, 0, 0, 2},
     {8, -24, 24, -8}},
    {"A = I, B = 0: t^3", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1}},
    {"A = B with det 7: constant",
     {2, 0, 1, 1, 3, 0, 0, 1, 1},
     {2, 0, 1, 1, 3, 0, 0, 1, 1},
     {7, 0, 0, 0}},
};

TEST(PencilCoefficients, WorkedExamples) {
  for (const Pencil &p : kExamples) {
    double c[4];
    pencilCoefficients(p.A, p.B, c);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(c[n], p.c[n]) << p.what << ", c" << n;
  }
}

// Expands along the first row, which is m[0], m[3], m[6] in column-major order. Entries reach at
// most 180 in size here (2 * 60 + 60 at t = -1 or 2), far from overflowing.
int64_t exactDet(const int64_t m[9]) {
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[3] * (m[1] * m[8] - m[2] * m[7]) +
         m[6] * (m[1] * m[5] - m[2] * m[4]);
}

// Four values of a cubic fix it, so agreement with the exact determinant at t = -1, 0, 1, 2
// proves all four coefficients exact.
TEST(PencilCoefficients, ExactForIntegerEntries) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> entry(-60, 60);
  for (int trial = 0; trial < 500; ++trial) {
    double A[9], B[9], c[4];
    int64_t a[9], b[9];
    for (int e = 0; e < 9; ++e) {
      a[e] = entry(rng);
      b[e] = entry(rng);
      A[e] = static_cast<double>(a[e]);
      B[e] = static_cast<double>(b[e]);
    }
    pencilCoefficients(A, B, c);
    int64_t coefficient[4];
    for (int n = 0; n < 4; ++n) {
      coefficient[n] = static_cast<int64_t>(c[n]);
      // The cast drops any fraction, so converting back exposes a coefficient that is not whole.
      ASSERT_EQ(static_cast<double>(coefficient[n]), c[n]) << "c" << n << " not an integer";
    }
    for (int64_t t = -1; t <= 2; ++t) {
      int64_t m[9];
      for (int e = 0; e < 9; ++e) m[e] = b[e] + t * (a[e] - b[e]);
      int64_t p = coefficient[0] + t * (coefficient[1] + t * (coefficient[2] + t * coefficient[3]));
      EXPECT_EQ(p, exactDet(m)) << "trial " << trial << ", t = " << t;
    }
  }
}

TEST(PencilCoefficients, NaNInBSpoilsEveryCoefficientNaNInAAllButC0) {
  const Pencil &p = kExamples[1];
  for (int e = 0; e < 9; ++e) {
    double A[9], B[9], c[4];
    std::copy(p.A, p.A + 9, A);
    std::copy(p.B, p.B + 9, B);
    B[e] = NAN;
    pencilCoefficients(A, B, c);
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(std::isnan(c[n])) << "NaN at B[" << e << "], c" << n;

    // B is restored so that the NaN in A is the only one.
    std::copy(p.B, p.B + 9, B);
    A[e] = NAN;
    pencilCoefficients(A, B, c);
    // c[0] depends on B alone, so it stays exactly 0, the determinant of the singular B.
    EXPECT_EQ(c[0], p.c[0]) << "NaN at A[" << e << "]";
    for (int n = 1; n < 4; ++n) EXPECT_TRUE(std::isnan(c[n])) << "NaN at A[" << e << "], c" << n;
  }
}

}  // namespace
