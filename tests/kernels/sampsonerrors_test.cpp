#include "sampsonerrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plainsampsonerrors.h"
#include "randomvalues.h"

namespace {

// F holds 1..9 in storage order; u1 = (1, 0), u2 = (0, 1): l = (11, 13, 15), e = 26,
// m = (4, 10), s = 406. Reading F transposed would give another value.
const double kCounting[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(SampsonErrors, WorkedExampleWhateverTheHomogeneousRowsHold) {
  for (double w : {1.0, 0.0, -3.0, double(NAN), double(INFINITY)}) {
    const double U[6] = {1, 0, w, 0, 1, w};
    double err;
    sampsonErrors(kCounting, U, 1, &err);
    EXPECT_EQ(err, 338.0 / 203.0) << "w = " << w;
  }
}

TEST(SampsonErrors, ConstraintY1EqualsY2GivesHalfTheSquaredDifference) {
  const double F[9] = {0, 0, 0, 0, 0, -1, 0, 1, 0};  // F(1,2) = 1, F(2,1) = -1
  const double U[18] = {2, 3, 1, 5, 3, 1, 2, 3, 1, 5, 4, 1, -7, 10, 1, 100, 0.5, 1};
  double err[3];
  sampsonErrors(F, U, 3, err);
  EXPECT_EQ(err[0], 0.0);
  EXPECT_FALSE(std::signbit(err[0]));
  EXPECT_EQ(err[1], 0.5);
  EXPECT_EQ(err[2], 45.125);
}

TEST(SampsonErrors, NoCorrespondencesTouchNothing) {
  // Any access through a null pointer would crash.
  sampsonErrors(kCounting, nullptr, 0, nullptr);
}

TEST(SampsonErrors, DegenerateMatrices) {
  const double U[12] = {1, 2, 1, 3, 4, 1, -5, 0.5, 1, 7, -2, 1};
  const double zero[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  const double corner[9] = {0, 0, 0, 0, 0, 0, 0, 0, 2.5};  // only F(3,3): s = 0, e != 0
  double err[2];
  sampsonErrors(zero, U, 2, err);
  EXPECT_TRUE(std::isnan(err[0]) && std::isnan(err[1]));
  sampsonErrors(corner, U, 2, err);
  EXPECT_EQ(err[0], INFINITY);
  EXPECT_EQ(err[1], INFINITY);
}

TEST(SampsonErrors, ScalingFByAPowerOfTwoChangesNoBit) {
  const int N = 200;
  std::vector<double> F = uniformValues(9, 1, 100), U = uniformValues(6 * N, 2, 100);
  std::vector<double> err(N), scaledErr(N);
  sampsonErrors(F.data(), U.data(), N, err.data());
  for (double scale : {0.125, 2.0, 1024.0}) {
    std::vector<double> scaled = F;
    for (double &f : scaled) f *= scale;
    sampsonErrors(scaled.data(), U.data(), N, scaledErr.data());
    EXPECT_EQ(0, std::memcmp(err.data(), scaledErr.data(), N * sizeof(double))) << scale;
  }
}

TEST(SampsonErrors, EachErrorDependsOnlyOnItsOwnColumn) {
  const int N = 9;
  std::vector<double> F = uniformValues(9, 3, 100), U = uniformValues(6 * N, 4, 100);
  std::vector<double> err(N), swappedErr(N);
  sampsonErrors(F.data(), U.data(), N, err.data());
  std::vector<double> swapped = U;
  std::swap_ranges(swapped.begin() + 6 * 2, swapped.begin() + 6 * 3, swapped.begin() + 6 * 7);
  sampsonErrors(F.data(), swapped.data(), N, swappedErr.data());
  std::swap(swappedErr[2], swappedErr[7]);
  EXPECT_EQ(0, std::memcmp(err.data(), swappedErr.data(), N * sizeof(double)));
}

// sampsonErrors (SSE2 where built for it) and sampsonErrorsPortable on the same F and U: to
// the bit against each other and the plain loop, NaN payloads aside.
void expectPathsAgree(const std::vector<double> &F, const std::vector<double> &U,
                      const std::string &what) {
  ptrdiff_t N = static_cast<ptrdiff_t>(U.size() / 6);
  std::vector<double> simd(N), portable(N), plain(N);
  sampsonErrors(F.data(), U.data(), N, simd.data());
  sampsonErrorsPortable(F.data(), U.data(), N, portable.data());
  plainSampsonErrors(F.data(), U.data(), N, plain.data());
  EXPECT_TRUE(sameValues(simd, portable)) << what;
  EXPECT_TRUE(sameValues(portable, plain)) << what;
}

// Every odd and even count near the ends of the pair loops (the prefetching one starts at
// 66), ordinary values with the awkward ones sprinkled in, and then mostly awkward ones.
TEST(SampsonErrors, BothPathsAgreeToTheBitAndWithThePlainLoop) {
  for (unsigned oneIn : {16u, 2u})
    for (ptrdiff_t N : {0, 1, 2, 3, 4, 5, 16, 17, 65, 66, 67, 68, 999, 1000})
      for (unsigned seed = 0; seed < 20; ++seed)
        expectPathsAgree(mixedValues(9, seed, oneIn),
                         mixedValues(6 * N, seed * 1000 + unsigned(N), oneIn),
                         "N = " + std::to_string(N) + ", seed " + std::to_string(seed) +
                             ", one in " + std::to_string(oneIn) + " awkward");
}

// Each awkward value in each place a correspondence is read from, of the second lane of a
// pair and of a last odd correspondence, and in each element of F.
TEST(SampsonErrors, BothPathsAgreeOnEachAwkwardValueInEachPlace) {
  const std::vector<double> F = uniformValues(9, 5, 10), U = uniformValues(6 * 3, 6, 10);
  for (double v : specialValues()) {
    for (int column : {1, 2})
      for (int row : {0, 1, 3, 4}) {
        std::vector<double> changed = U;
        changed[6 * column + row] = v;
        expectPathsAgree(F, changed,
                         "U(" + std::to_string(row) + ", " + std::to_string(column) +
                             ") = " + std::to_string(v));
      }
    for (int e = 0; e < 9; ++e) {
      std::vector<double> changed = F;
      changed[e] = v;
      expectPathsAgree(changed, U, "F[" + std::to_string(e) + "] = " + std::to_string(v));
    }
  }
}

}  // namespace
