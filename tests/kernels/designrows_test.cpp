#include "designrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "randomvalues.h"

namespace {

TEST(DesignRows, RowIsTheKroneckerProductOfU2AndU1) {
  const double U[6] = {1, 2, 3, 4, 5, 6};
  double D[9];
  designRows(U, 1, D);
  const double expected[9] = {4, 8, 12, 5, 10, 15, 6, 12, 18};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(D[c], expected[c]) << "column " << c;
}

TEST(DesignRows, NoCorrespondencesTouchNothing) {
  // Any access through a null pointer would crash.
  designRows(nullptr, 0, nullptr);
}

TEST(DesignRows, ResultIsColumnMajorWithOneRowPerCorrespondence) {
  const double U[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  double D[18];
  designRows(U, 2, D);
  // D(0, c), D(1, c) for c = 0..8: u2[j] * u1[k] with c = 3j + k.
  const double expected[18] = {4 * 1, 10 * 7, 4 * 2, 10 * 8, 4 * 3, 10 * 9,
                               5 * 1, 11 * 7, 5 * 2, 11 * 8, 5 * 3, 11 * 9,
                               6 * 1, 12 * 7, 6 * 2, 12 * 8, 6 * 3, 12 * 9};
  for (int e = 0; e < 18; ++e) EXPECT_EQ(D[e], expected[e]) << "element " << e;
}

TEST(DesignRows, RowTimesFIsTheEpipolarResidual) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> value(-10.0, 10.0);
  const int N = 50;
  std::vector<double> U(6 * N), D(9 * N);
  for (double &u : U) u = value(rng);
  double F[9];  // column-major: F(r, c) = F[r + 3c]
  for (double &f : F) f = value(rng);
  designRows(U.data(), N, D.data());
  for (int i = 0; i < N; ++i) {
    const double *u1 = &U[6 * i], *u2 = &U[6 * i + 3];
    double residual = 0, scale = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        residual += u1[r] * F[r + 3 * c] * u2[c];
        scale += std::fabs(u1[r] * F[r + 3 * c] * u2[c]);
      }
    double dot = 0;
    for (int c = 0; c < 9; ++c) dot += D[i + N * c] * F[c];
    EXPECT_NEAR(dot, residual, 1e-14 * scale) << "correspondence " << i;
  }
}

TEST(DesignRows, ZeroTimesInfinityIsNaNInThatElementOnly) {
  const double U[6] = {0, 1, 2, INFINITY, 3, 4};
  double D[9];
  designRows(U, 1, D);
  EXPECT_TRUE(std::isnan(D[0]));
  EXPECT_EQ(D[1], INFINITY);
  EXPECT_EQ(D[2], INFINITY);
  for (int c = 3; c < 9; ++c) EXPECT_TRUE(std::isfinite(D[c])) << "column " << c;
}

}  // namespace

namespace {

// The formula element by element, as a plain loop.
std::vector<double> plainDesignRows(const std::vector<double> &U, ptrdiff_t N) {
  std::vector<double> D(9 * N);
  for (ptrdiff_t i = 0; i < N; ++i)
    for (ptrdiff_t j = 0; j < 3; ++j)
      for (ptrdiff_t k = 0; k < 3; ++k) D[i + N * (3 * j + k)] = U[6 * i + 3 + j] * U[6 * i + k];
  return D;
}

// designRows (SSE2 where built for it) and designRowsPortable on the same U: to the bit
// against each other and the plain loop, NaN payloads aside.
void expectPathsAgree(const std::vector<double> &U, const std::string &what) {
  ptrdiff_t N = static_cast<ptrdiff_t>(U.size() / 6);
  std::vector<double> simd(9 * N), portable(9 * N);
  designRows(U.data(), N, simd.data());
  designRowsPortable(U.data(), N, portable.data());
  EXPECT_TRUE(sameValues(simd, portable)) << what;
  EXPECT_TRUE(sameValues(portable, plainDesignRows(U, N))) << what;
}

// Every odd and even row count near the pair loop's ends, ordinary values with the awkward
// ones sprinkled in, and then mostly awkward ones.
TEST(DesignRows, BothPathsAgreeToTheBitAndWithThePlainLoop) {
  for (unsigned oneIn : {16u, 2u})
    for (ptrdiff_t N : {0, 1, 2, 3, 4, 5, 16, 17, 999, 1000})
      for (unsigned seed = 0; seed < 20; ++seed)
        expectPathsAgree(mixedValues(6 * N, seed * 1000 + unsigned(N), oneIn),
                         "N = " + std::to_string(N) + ", seed " + std::to_string(seed) +
                             ", one in " + std::to_string(oneIn) + " awkward");
}

// Every awkward value times every other: u1 of a correspondence takes one, u2 the other.
TEST(DesignRows, BothPathsAgreeOnEveryPairOfAwkwardValues) {
  const std::vector<double> special = specialValues();
  std::vector<double> U;
  for (double a : special)
    for (double b : special) U.insert(U.end(), {a, a, a, b, b, b});
  expectPathsAgree(U, "all pairs");
  U.insert(U.begin(), {1, 2, 3, 4, 5, 6});  // each in the other lane, the last one alone
  expectPathsAgree(U, "all pairs, one row later");
}

}  // namespace
