// The estimator's parts on synthetic scenes with a known F: each solver against the truth,
// the early exits of scoring against the full score, and the whole estimate's contract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "degeneracy.h"
#include "duplicates.h"
#include "eightpoint.h"
#include "estimator.h"
#include "localoptimisation.h"
#include "matrix3.h"
#include "normalisation.h"
#include "paireddot.h"
#include "plainsampsonerrors.h"
#include "random.h"
#include "randomvalues.h"
#include "rank2refinement.h"
#include "robustscale.h"
#include "sampsonerrors.h"
#include "sevenpoint.h"
#include "twoviewscene.h"
#include "verification.h"

namespace {

// Normalised 6-by-k sample of the given columns.
std::vector<double> normalisedColumns(const TwoViewScene &s, const Normalisation &T,
                                      const std::vector<int> &columns) {
  std::vector<double> out;
  for (int i : columns) {
    double n[6];
    normalisePoints(T, &s.U[6 * i], n, n + 3);
    out.insert(out.end(), n, n + 6);
  }
  return out;
}

double medianSampson(const double *F, const TwoViewScene &s) {
  int N = static_cast<int>(s.inlier.size());
  std::vector<double> e(N), kept;
  plainSampsonErrors(F, s.U.data(), N, e.data());
  for (int i = 0; i < N; ++i)
    if (s.inlier[i]) kept.push_back(std::sqrt(e[i]));
  std::sort(kept.begin(), kept.end());
  return kept[kept.size() / 2];
}

TEST(SevenPoint, OneCandidateIsTheTrueFOfExactCorrespondences) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TwoViewScene s = makeScene({7, 0, 0, 0, seed});
    Normalisation T = hartleyNormalisation(s.U.data(), 7);
    std::vector<double> U7 = normalisedColumns(s, T, {0, 1, 2, 3, 4, 5, 6});
    double Fs[3][9];
    int n = sevenPointCandidates(U7.data(), Fs);
    ASSERT_GE(n, 1);
    double closest = INFINITY;
    for (int k = 0; k < n; ++k) {
      double F[9];
      toPixels(T, Fs[k], F);
      double norm = 0;
      for (double v : F) norm += v * v;
      for (double &v : F) v /= std::sqrt(norm);
      closest = std::fmin(closest, fundamentalDistance(F, s.F));
    }
    EXPECT_LT(closest, 1e-9) << "seed " << seed;
  }
}

// The null space of seven design rows: two unit null vectors where D has rank 7, including
// where a column that comes early is dependent on those before it (complete pivoting), and
// false where the rank is below 7 or an entry is not finite.
TEST(SevenPoint, NullSpaceIsTwoUnitNullVectorsOrTurnedDownBelowRank7) {
  TwoViewScene s = makeScene({7, 0.5, 0, 0, 5});
  Normalisation T = hartleyNormalisation(s.U.data(), 7);
  std::vector<double> U7 = normalisedColumns(s, T, {0, 1, 2, 3, 4, 5, 6});
  double design[63];  // 7-by-9, column-major: kron(n2, n1) in row r
  for (int r = 0; r < 7; ++r)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) design[r + 7 * (3 * j + k)] = U7[6 * r + 3 + j] * U7[6 * r + k];
  struct Case {
    const char *what;
    void (*change)(double *D);
    bool solvable;
  };
  const Case cases[] = {
      {"seven general correspondences", [](double *) {}, true},
      {"column 1 a multiple of column 0",
       [](double *D) {
         for (int r = 0; r < 7; ++r) D[r + 7] = 2 * D[r];
       },
       true},
      {"columns 0 and 1 zero",
       [](double *D) {
         for (int r = 0; r < 14; ++r) D[r] = 0;
       },
       true},
      {"a repeated correspondence",
       [](double *D) {
         for (int c = 0; c < 9; ++c) D[6 + 7 * c] = D[5 + 7 * c];
       },
       false},
      {"row 6 the sum of rows 0 and 1",
       [](double *D) {
         for (int c = 0; c < 9; ++c) D[6 + 7 * c] = D[7 * c] + D[1 + 7 * c];
       },
       false},
      {"all zero",
       [](double *D) {
         for (int e = 0; e < 63; ++e) D[e] = 0;
       },
       false},
      {"a NaN", [](double *D) { D[40] = NAN; }, false},
      {"an infinity", [](double *D) { D[3] = -INFINITY; }, false},
  };
  for (const Case &c : cases) {
    double D[63], A[9], B[9];
    std::memcpy(D, design, sizeof D);
    c.change(D);
    ASSERT_EQ(nullSpace7x9(D, A, B), c.solvable) << c.what;
    if (!c.solvable) continue;
    double aa = 0, bb = 0, ab = 0, residual = 0;
    for (int e = 0; e < 9; ++e) aa += A[e] * A[e], bb += B[e] * B[e], ab += A[e] * B[e];
    for (int r = 0; r < 7; ++r) {
      double da = 0, db = 0;
      for (int e = 0; e < 9; ++e) da += D[r + 7 * e] * A[e], db += D[r + 7 * e] * B[e];
      residual = std::fmax(residual, std::fmax(std::fabs(da), std::fabs(db)));
    }
    EXPECT_NEAR(aa, 1, 1e-12) << c.what;
    EXPECT_NEAR(bb, 1, 1e-12) << c.what;
    EXPECT_LT(std::fabs(ab), 1 - 1e-6) << c.what << ": A and B independent";
    EXPECT_LT(residual, 1e-12) << c.what;
  }
}

// Columns of the scene: `planar` of them on the plane, `general` off it, inliers all.
std::vector<int> pickColumns(const TwoViewScene &s, int planar, int general) {
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(s.planar.size()) && (planar > 0 || general > 0); ++i)
    if (s.planar[i] && planar > 0)
      out.push_back(i), --planar;
    else if (!s.planar[i] && general > 0)
      out.push_back(i), --general;
  return out;
}

TEST(Degeneracy, FlagsSamplesWithFiveOrMoreCoplanarPointsOnly) {
  TwoViewScene s = makeScene({400, 0.0, 0, 0.5, 3});
  Normalisation T = hartleyNormalisation(s.U.data(), 400);
  double Fn[9], H[9];
  toNormalised(T, s.F, Fn);
  const double tolerance = 3 * 1.5 * T.s1;
  for (int planar = 0; planar <= 7; ++planar) {
    std::vector<int> columns = pickColumns(s, planar, 7 - planar);
    std::vector<double> U7 = normalisedColumns(s, T, columns);
    EXPECT_EQ(planeDegenerate(U7.data(), Fn, tolerance, H), planar >= 5)
        << planar << " on the plane";
  }
}

// The scene's correspondences with their normalised coordinates (kept in storage).
Correspondences correspondencesOf(const TwoViewScene &s, const Normalisation &T,
                                  std::vector<double> &storage) {
  ptrdiff_t M = static_cast<ptrdiff_t>(s.U.size() / 6);
  storage.resize(4 * s.U.size() / 6);
  normaliseColumns(s.U.data(), M, T, storage.data());
  return Correspondences{s.U.data(), storage.data(), M, T};
}

TEST(Degeneracy, PlaneAndParallaxRecoversTheTrueF) {
  TwoViewScene s = makeScene({400, 0.0, 0, 0.8, 4});
  Normalisation T = hartleyNormalisation(s.U.data(), 400);
  double Fn[9], H[9], F[9];
  toNormalised(T, s.F, Fn);
  std::vector<double> U7 = normalisedColumns(s, T, pickColumns(s, 6, 1));
  const double tolerance = 3 * 1.5 * T.s1;
  ASSERT_TRUE(planeDegenerate(U7.data(), Fn, tolerance, H));
  std::vector<ptrdiff_t> offPlane(400);
  RandomState random = seedRandom(1);
  std::vector<double> storage;
  ASSERT_TRUE(planeAndParallax(correspondencesOf(s, T, storage), 400, H, tolerance, 1.5 * 1.5, 20,
                               random, offPlane.data(), F));
  EXPECT_LT(fundamentalDistance(F, s.F), 1e-3);
}

TEST(Duplicates, KeepsTheFirstOfEachDistinctCorrespondenceInOrder) {
  // Columns 1 and 3 repeat column 0 (-0 is 0; w is not read), column 4 differs from 0 in
  // y2 only, column 5 repeats column 2.
  std::vector<double> P = {0,  1, 1, 2, 3, 1,  0, 1, 1, 2, 3, 1, 5, 6, 1, 7, 8, 1,
                           -0, 1, 7, 2, 3, -1, 0, 1, 1, 2, 4, 1, 5, 6, 1, 7, 8, 1};
  std::vector<double> scratch(12);
  ASSERT_EQ(removeDuplicates(P.data(), 6, scratch.data(), scratch.size()), 3);
  const double kept[] = {0, 1, 1, 2, 3, 1, 5, 6, 1, 7, 8, 1, 0, 1, 1, 2, 4, 1};
  EXPECT_EQ(std::vector<double>(P.begin(), P.begin() + 18), std::vector<double>(kept, kept + 18));
  // Many distinct columns and their copies: each distinct one kept once.
  TwoViewScene s = makeScene({500, 0.5, 0.3, 0, 9});
  std::vector<double> doubled = s.U;
  doubled.insert(doubled.end(), s.U.begin(), s.U.end());
  scratch.assign(4 * 1000, 0);
  ASSERT_EQ(removeDuplicates(doubled.data(), 1000, scratch.data(), scratch.size()), 500);
  EXPECT_EQ(std::vector<double>(doubled.begin(), doubled.begin() + 3000), s.U);
}

TEST(Normalisation, FarOutliersMoveNeitherTheRobustCentreNorItsScale) {
  TwoViewScene s = makeScene({400, 0.5, 0.1, 0, 10});
  std::vector<double> scratch(400);
  Normalisation T = robustNormalisation(s.U.data(), 400, 1000, scratch.data());
  for (int i = 0; i < 40; ++i)  // a tenth of the points, as far as a double goes
    for (int r : {0, 1, 3, 4}) s.U[6 * (10 * i) + r] = (i % 2 ? -1e300 : 1e300) * (1 + r);
  Normalisation F = robustNormalisation(s.U.data(), 400, 1000, scratch.data());
  EXPECT_NEAR(F.c1x, T.c1x, 30);
  EXPECT_NEAR(F.c2y, T.c2y, 30);
  EXPECT_NEAR(F.s1 / T.s1, 1, 0.2);
  EXPECT_NEAR(F.s2 / T.s2, 1, 0.2);
  // Hartley's mean distance, and with it the scale, is set by any such point.
  Normalisation H = hartleyNormalisation(s.U.data(), 400);
  EXPECT_LT(H.s1 / T.s1, 1e-200);
}

TEST(Verification, EarlyExitsStopOnlyModelsThatCannotWin) {
  TwoViewScene s = makeScene({500, 0.5, 0.3, 0, 5});
  std::vector<double> e(500);
  plainSampsonErrors(s.F, s.U.data(), 500, e.data());
  double full = 0;
  for (double v : e) full += v < 2.25 ? v : 2.25;
  Verification v = verifyModel(s.F, s.U.data(), 500, 123, 2.25, INFINITY, nullptr);
  ASSERT_TRUE(v.complete);
  EXPECT_NEAR(v.cost, full, 1e-9 * full);
  // A wrong model: the bound and the SPRT each stop it well before the end.
  double wrong[9] = {0, 0, 0, 0, 0, -1, 0, 1, 0};
  Verification bounded = verifyModel(wrong, s.U.data(), 500, 0, 2.25, full, nullptr);
  EXPECT_FALSE(bounded.complete);
  Sprt sprt{0.7, 0.05, 0, 0, 0, false};
  updateSprt(sprt, 200, 2.4);
  Verification tested = verifyModel(wrong, s.U.data(), 500, 0, 2.25, INFINITY, &sprt);
  EXPECT_TRUE(tested.rejectedBySprt);
  EXPECT_LT(tested.tested, 50);
  // The true model passes the SPRT.
  EXPECT_TRUE(verifyModel(s.F, s.U.data(), 500, 0, 2.25, INFINITY, &sprt).complete);
}

// verifyModel without the SPRT scores the errors two at a time in lanes; it must give what
// scoreModel gives on the errors written one block at a time, to the bit: the same sum in
// the same order, the same inliers, and the bound tested after the same blocks.
void expectScoresAgree(const double *F, const std::vector<double> &U, ptrdiff_t start, double bound,
                       const char *what) {
  const ptrdiff_t M = static_cast<ptrdiff_t>(U.size() / 6);
  auto errors = [&](ptrdiff_t first, int count, double *out) {
    sampsonErrorsPortable(F, U.data() + 6 * first, count, out);
  };
  Verification expected = scoreModel(errors, M, start, 2.25, bound, nullptr);
  Verification actual = verifyModel(F, U.data(), M, start, 2.25, bound, nullptr);
  EXPECT_EQ(std::memcmp(&actual.cost, &expected.cost, sizeof(double)), 0)
      << what << ": " << actual.cost << " against " << expected.cost << ", M " << M << ", start "
      << start << ", bound " << bound;
  EXPECT_EQ(actual.inliers, expected.inliers) << what;
  EXPECT_EQ(actual.tested, expected.tested) << what;
  EXPECT_EQ(actual.complete, expected.complete) << what;
  EXPECT_FALSE(actual.rejectedBySprt) << what;
}

TEST(Verification, ScoresInLanesAreTheBlockScoresToTheBit) {
  const double kInf = INFINITY, kNaN = NAN;
  TwoViewScene s = makeScene({500, 0.5, 0.3, 0, 9});
  const double wrong[9] = {0, 0, 0, 0, 0, -1, 0, 1, 0};
  for (ptrdiff_t M : {0, 1, 2, 15, 16, 17, 33, 500}) {
    std::vector<double> U(s.U.begin(), s.U.begin() + 6 * M);
    for (ptrdiff_t start : {ptrdiff_t{0}, ptrdiff_t{1}, M / 2, M - 1}) {
      if (start < 0 || (M > 0 && start >= M)) continue;
      // Bounds that stop the scores in various blocks, at their ends and between them.
      for (double bound : {kInf, -1.0, 0.0, 1.0, 0.1 * M, 0.5 * M, 2.25 * M, kNaN}) {
        expectScoresAgree(s.F, U, start, bound, "true F");
        expectScoresAgree(wrong, U, start, bound, "wrong F");
      }
    }
  }
  // Coordinates and entries of F that make infinite and NaN errors, and huge ones.
  for (unsigned seed = 0; seed < 20; ++seed) {
    std::vector<double> F = mixedValues(9, seed, 8), U = mixedValues(6 * 41, 100 + seed, 8);
    for (double &u : U) u *= 1e-3;
    for (double bound : {kInf, 10.0, 40.0})
      expectScoresAgree(F.data(), U, seed % 41, bound, "special values");
  }
}

TEST(Rank2Refinement, KeepsRank2AndLowersTheSampsonCostFromAPerturbedF) {
  TwoViewScene s = makeScene({300, 0.5, 0, 0, 6});
  Normalisation T = hartleyNormalisation(s.U.data(), 300);
  std::vector<double> points;
  for (int i = 0; i < 300; ++i) {
    double n1[3], n2[3];
    normalisePoints(T, &s.U[6 * i], n1, n2);
    points.insert(points.end(), {n1[0], n1[1], n2[0], n2[1]});
  }
  double F[9], start[9];
  for (int k = 0; k < 9; ++k) F[k] = s.F[k] * (1 + 0.01 * ((k * 37) % 7 - 3));
  enforceRank2(F);
  for (int k = 0; k < 9; ++k) start[k] = F[k];
  EXPECT_GT(refineRank2(points.data(), 300, T, 9 * 2.25, 20, F), 0);
  // Least squares over noisy data: no model fits them better than the refined one, not even
  // the true F.
  auto sum = [&](const double *G) {
    std::vector<double> e(300);
    plainSampsonErrors(G, s.U.data(), 300, e.data());
    double total = 0;
    for (double v : e) total += v;
    return total;
  };
  EXPECT_LT(sum(F), sum(start));
  EXPECT_LE(sum(F), sum(s.F) * (1 + 1e-9));
  double c[3];
  cross3(F, F + 3, c);
  EXPECT_LT(std::fabs(dot3(c, F + 6)), 1e-12);  // det F
}

TEST(Estimate, NeverSamplesOrKeepsNonFiniteCorrespondencesAndRepeatsForASeed) {
  TwoViewScene s = makeScene({200, 0.5, 0.3, 0, 8});
  for (int i = 0; i < 200; i += 10)
    s.U[6 * i + (i % 4 < 2 ? i % 4 : i % 4 + 1)] = i % 3 ? NAN : INFINITY;
  std::vector<double> scratch(estimatorScratchSize(200)), F1(9), F2(9);
  std::vector<unsigned char> in1(200), in2(200);
  EstimatorReport r1, r2;
  EstimatorOptions o{1.5, 0.99, 10000, 42};
  ASSERT_EQ(estimateFundamental(s.U.data(), 200, o, scratch.data(), F1.data(), in1.data(), r1),
            kEstimateFound);
  ASSERT_EQ(estimateFundamental(s.U.data(), 200, o, scratch.data(), F2.data(), in2.data(), r2),
            kEstimateFound);
  EXPECT_EQ(F1, F2);
  EXPECT_EQ(in1, in2);
  for (int i = 0; i < 200; i += 10) EXPECT_EQ(in1[i], 0) << i;
  EXPECT_LT(medianSampson(F1.data(), s), 0.6);
  // Seven finite columns are too few.
  for (int i = 7; i < 200; ++i) s.U[6 * i] = NAN;
  EXPECT_EQ(estimateFundamental(s.U.data(), 200, o, scratch.data(), F1.data(), in1.data(), r1),
            kTooFewFinite);
}

// Scenes where most inliers lie on one plane: a model that settles on the plane's family
// [e]x H keeps most inliers, and the samples drawn for its confidence rarely beat it. Every
// seed must end on the true F's accuracy.
TEST(Estimate, RecoversTheTrueFWhereMostInliersLieOnOnePlane) {
  const int N = 2000;
  std::vector<double> scratch(estimatorScratchSize(N)), F(9);
  std::vector<unsigned char> inliers(N);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    TwoViewScene s = makeScene({N, 0.5, 0.3, 0.8, seed});
    EstimatorReport report;
    EstimatorOptions o{1.5, 0.99, 10000, 0};
    ASSERT_EQ(
        estimateFundamental(s.U.data(), N, o, scratch.data(), F.data(), inliers.data(), report),
        kEstimateFound);
    EXPECT_LE(medianSampson(F.data(), s), 1.05 * medianSampson(s.F, s)) << "seed " << seed;
  }
}

// The sum of products in the stated order, term by term.
double pairedDotInOrder(const std::vector<double> &x, const std::vector<double> &y) {
  int count = static_cast<int>(x.size()), n = 0;
  double a[2] = {0, 0}, b[2] = {0, 0};
  for (; n + 3 < count; n += 4)
    for (int lane = 0; lane < 2; ++lane) {
      a[lane] += x[n + lane] * y[n + lane];
      b[lane] += x[n + 2 + lane] * y[n + 2 + lane];
    }
  if (n + 1 < count) {
    for (int lane = 0; lane < 2; ++lane) a[lane] += x[n + lane] * y[n + lane];
    n += 2;
  }
  double s0 = a[0] + b[0], s1 = a[1] + b[1];
  if (n < count) s0 += x[n] * y[n];
  return s0 + s1;
}

// Same bits, except that a NaN result only has to be a NaN: which operand's payload an
// addition passes on is the compiler's choice of operand order.
bool sameResult(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PairedDot, BothPathsGiveTheStatedOrderBitForBit) {
  RandomState random = seedRandom(3);
  const double awkward[] = {0.0, -0.0, 1e-310, -4e-320, 1e300, -3e299, INFINITY, 1.0 / 3};
  for (int count = 0; count <= 37; ++count)
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<double> x(count), y(count);
      for (int n = 0; n < count; ++n) {
        // Mostly values whose products and sums round, now and then an awkward one.
        double u = static_cast<double>(randomBelow(random, 1 << 30)) / (1 << 30) - 0.5;
        double v = static_cast<double>(randomBelow(random, 1 << 30)) / (1 << 29) - 1;
        x[n] = randomBelow(random, 8) ? u * 1e3 : awkward[randomBelow(random, 8)];
        y[n] = randomBelow(random, 8) ? v / 7 : awkward[randomBelow(random, 8)];
      }
      double expected = pairedDotInOrder(x, y);
      EXPECT_TRUE(sameResult(pairedDotPortable(x.data(), y.data(), count), expected))
          << "count " << count << " trial " << trial;
      alignas(16) double ax[40], ay[40];
      std::copy(x.begin(), x.end(), ax);
      std::copy(y.begin(), y.end(), ay);
      EXPECT_TRUE(sameResult(pairedDotAligned(ax, ay, count), expected))
          << "aligned, count " << count << " trial " << trial;
#ifdef __SSE2__
      EXPECT_TRUE(sameResult(pairedDotSse2(x.data(), y.data(), count), expected))
          << "count " << count << " trial " << trial;
#endif
    }
}

}  // namespace

namespace {

double truncatedCost(const double *F, const TwoViewScene &s, double threshold2) {
  int N = static_cast<int>(s.inlier.size());
  std::vector<double> e(N);
  plainSampsonErrors(F, s.U.data(), N, e.data());
  double sum = 0;
  for (double v : e) sum += v < threshold2 ? v : threshold2;
  return sum;
}

int inlierCount(const double *F, const TwoViewScene &s, double threshold2) {
  int N = static_cast<int>(s.inlier.size()), count = 0;
  std::vector<double> e(N);
  plainSampsonErrors(F, s.U.data(), N, e.data());
  for (double v : e) count += v < threshold2;
  return count;
}

// A reweighting round's rows, two correspondences a step in lanes, against one at a time:
// the same rows in the same order, so the same normal matrix and count to the bit, with
// rows flushed at block ends that fall between the two of a pair, and with non-finite
// coordinates and entries of Fn among them.
TEST(LocalOptimisation, TukeyRowsInLanesAreTheRowsOneAtATime) {
  const Normalisation T{0, 0, 1.7, 0, 0, 2.3};
  for (unsigned oneIn : {1000u, 8u})
    for (int n : {0, 1, 2, 3, 31, 32, 33, 64, 65, 101})
      for (unsigned seed = 0; seed < 6; ++seed) {
        std::vector<double> Q = mixedValues(4 * n, 1000 * oneIn + 10 * n + seed, oneIn);
        std::vector<double> Fn = mixedValues(9, 77 + seed, oneIn);
        for (double &q : Q) q *= 1e-3;
        for (double &f : Fn) f *= 1e-3;
        // A cut that takes in about half of them, and a few rows before them in the block.
        const double cut = seed % 2 ? 1e-2 : 1e3;
        const int before = static_cast<int>(seed * 7 % 32);
        std::vector<double> expected(81, 0.0), actual(81, 0.0);
        DesignRows a, b;
        a.count = b.count = 0;
        for (int k = 0; k < before; ++k) {
          addDesignRow(a, expected.data(), 0.1 * k, -0.2, 0.3, 0.01 * k, 0.5);
          addDesignRow(b, actual.data(), 0.1 * k, -0.2, 0.3, 0.01 * k, 0.5);
        }
        ptrdiff_t used0 = addTukeyRowsPortable(Q.data(), n, T, Fn.data(), cut, a, expected.data());
        ptrdiff_t used1 = addTukeyRows(Q.data(), n, T, Fn.data(), cut, b, actual.data());
        flushDesignRows(a, expected.data());
        flushDesignRows(b, actual.data());
        EXPECT_EQ(used1, used0) << "n " << n << ", seed " << seed << ", one in " << oneIn;
        EXPECT_TRUE(sameValues(actual, expected))
            << "n " << n << ", seed " << seed << ", one in " << oneIn;
      }
}

// From the seven-point model of seven noisy inliers, the local optimisation must reach a
// lower MSAC cost than the true F's: a fit to the noisy inliers, not a polish of the sample.
// The sample: the first run of seven inliers whose model keeps a third of the inliers (one
// that a search would optimise; a model of seven ill-placed points may keep none).
TEST(LocalOptimisation, LowersTheCostOfASevenPointModelBelowTheTrueF) {
  const double threshold2 = 1.5 * 1.5;
  for (unsigned seed = 1; seed <= 10; ++seed) {
    TwoViewScene s = makeScene({400, 0.5, 0.4, 0, seed});
    Normalisation T = hartleyNormalisation(s.U.data(), 400);
    std::vector<int> inliers;
    for (int i = 0; i < 400; ++i)
      if (s.inlier[i]) inliers.push_back(i);
    double seven[9], cost = INFINITY;
    for (size_t run = 0; run + 7 <= inliers.size() && !(cost < INFINITY); run += 7) {
      std::vector<int> sample(inliers.begin() + run, inliers.begin() + run + 7);
      std::vector<double> U7 = normalisedColumns(s, T, sample);
      double Fs[3][9];
      int n = sevenPointCandidates(U7.data(), Fs);
      for (int k = 0; k < n; ++k) {
        double F[9];
        toPixels(T, Fs[k], F);
        normaliseFrobenius(F);
        if (3 * inlierCount(F, s, threshold2) < static_cast<int>(inliers.size())) continue;
        if (truncatedCost(F, s, threshold2) < cost)
          cost = truncatedCost(F, s, threshold2), std::memcpy(seven, F, sizeof F);
      }
    }
    ASSERT_LT(cost, INFINITY);
    double optimised[9];
    std::vector<double> storage;
    ASSERT_TRUE(
        locallyOptimise(correspondencesOf(s, T, storage), 2000, threshold2, seven, optimised));
    double after = truncatedCost(optimised, s, threshold2);
    EXPECT_LT(after, cost) << "seed " << seed;
    EXPECT_LT(after, truncatedCost(s.F, s, threshold2)) << "seed " << seed;
  }
}

// The samples drawn follow the count that the inlier ratio w calls for,
// log(1 - confidence) / log(1 - w^7): neither stopping early nor sampling on.
TEST(Estimate, DrawsAboutTheSamplesTheInlierRatioCallsFor) {
  const int N = 1000;
  std::vector<double> scratch(estimatorScratchSize(N)), F(9);
  std::vector<unsigned char> inliers(N);
  for (double outliers : {0.3, 0.5}) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
      TwoViewScene s = makeScene({N, 0.5, outliers, 0, seed});
      double w = 0;
      for (bool in : s.inlier) w += in;
      w /= N;
      double expected = std::log(0.01) / std::log(1 - std::pow(w, 7));
      EstimatorReport report;
      EstimatorOptions o{1.5, 0.99, 100000, seed};
      ASSERT_EQ(
          estimateFundamental(s.U.data(), N, o, scratch.data(), F.data(), inliers.data(), report),
          kEstimateFound);
      EXPECT_GT(report.samples, 0.7 * expected) << outliers << " outliers, seed " << seed;
      EXPECT_LT(report.samples, 1.5 * expected) << outliers << " outliers, seed " << seed;
    }
  }
}

// The correspondences of s normalised by T, four doubles each, as the refinements read them.
std::vector<double> normalisedPoints(const TwoViewScene &s, const Normalisation &T) {
  std::vector<double> points;
  for (size_t i = 0; i < s.inlier.size(); ++i) {
    double n1[3], n2[3];
    normalisePoints(T, &s.U[6 * i], n1, n2);
    points.insert(points.end(), {n1[0], n1[1], n2[0], n2[1]});
  }
  return points;
}

// The least-squares fit of the inliers within 1.5 px, as the estimator makes it before the
// refinement at the noise scale: from the true F perturbed.
void leastSquaresFit(const std::vector<double> &points, const Normalisation &T,
                     const TwoViewScene &s, double F[9]) {
  for (int k = 0; k < 9; ++k) F[k] = s.F[k] * (1 + 0.002 * ((k * 37) % 7 - 3));
  enforceRank2(F);
  ptrdiff_t K = static_cast<ptrdiff_t>(points.size() / 4);
  ASSERT_GT(refineRank2(points.data(), K, T, 1.5 * 1.5, 30, F), 0);
}

TEST(RobustScale, DeviationIsTheMedianOfTheInliersResidualsTimes1_4826) {
  for (double noise : {0.1, 0.3, 0.5}) {
    TwoViewScene s = makeScene({2000, noise, 0.3, 0, 3});
    Normalisation T = hartleyNormalisation(s.U.data(), 2000);
    std::vector<double> points = normalisedPoints(s, T), e(2000), r;
    plainSampsonErrors(s.F, s.U.data(), 2000, e.data());
    for (double v : e)
      if (v < 2.25) r.push_back(std::sqrt(v));
    std::sort(r.begin(), r.end());
    ptrdiff_t count;
    double sigma = inlierDeviation(points.data(), 2000, T, s.F, 2.25, &count);
    EXPECT_EQ(count, static_cast<ptrdiff_t>(r.size())) << noise;
    EXPECT_NEAR(sigma, 1.4826 * r[(r.size() - 1) / 2], 4e-5) << noise;
    EXPECT_NEAR(sigma, noise, 0.1 * noise) << noise;  // the inliers' Gaussian deviation
  }
}

// A tight core (0.1 px) and 6 % of the matches put 0.5 to 1.3 px off the true epipolar
// geometry, all on one side: the least-squares fit of every inlier within 1.5 px is pulled
// towards them, the fit at the noise scale is not. Measured on the noise-free positions of
// the core.
TEST(RobustScale, FitsTheCoreWhereAFewInliersLieFarPastTheNoise) {
  const int N = 400;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    TwoViewScene s = makeScene({N, 0.1, 0, 0, seed}), exact = makeScene({N, 0, 0, 0, seed});
    std::vector<bool> core(N, true);
    for (int i = 0; i < N; i += 17) {
      double *u = &s.U[6 * i];
      double l[3], m[3], u1[3] = {u[0], u[1], 1}, u2[3] = {u[3], u[4], 1};
      apply3(s.F, u2, l);
      applyTransposed3(s.F, u1, m);
      double g = std::sqrt(l[0] * l[0] + l[1] * l[1] + m[0] * m[0] + m[1] * m[1]);
      double normal = std::hypot(m[0], m[1]), r = 0.5 + 0.8 * (i % 5) / 4;
      // Moving x2 by d along m changes e by d |m|: the Sampson distance by d |m| / g.
      double d = r * g / normal * (dot3(u1, l) < 0 ? -1 : 1);
      u[3] += d * m[0] / normal, u[4] += d * m[1] / normal;
      core[i] = false;
    }
    exact.inlier = core;
    Normalisation T = hartleyNormalisation(s.U.data(), N);
    std::vector<double> points = normalisedPoints(s, T);
    double F[9], least[9];
    leastSquaresFit(points, T, s, least);
    std::memcpy(F, least, sizeof F);
    EXPECT_GT(refineAtNoiseScale(points.data(), N, 0, T, 2.25, 10, F), 0) << "seed " << seed;
    double before = medianSampson(least, exact), after = medianSampson(F, exact);
    EXPECT_LT(after, 0.7 * before) << "seed " << seed;
    EXPECT_LT(medianSampson(F, s), medianSampson(least, s)) << "seed " << seed;  // all of it
  }
}

// Gaussian noise, with and without uniform outliers: the inliers hold no more past three
// deviations than the noise puts there, and the least-squares fit is the estimate, unchanged.
TEST(RobustScale, LeavesTheLeastSquaresFitOfGaussianInliers) {
  const SceneSetup setups[] = {{400, 0.5, 0.3, 0, 1},
                               {2000, 0.5, 0.6, 0, 2},
                               {10000, 0.5, 0.3, 0, 3},
                               {1000, 0.1, 0, 0, 4},
                               {1000, 0.3, 0, 0.8, 5}};
  for (const SceneSetup &setup : setups) {
    TwoViewScene s = makeScene(setup);
    Normalisation T = hartleyNormalisation(s.U.data(), setup.N);
    std::vector<double> points = normalisedPoints(s, T);
    double F[9], least[9];
    leastSquaresFit(points, T, s, least);
    std::memcpy(F, least, sizeof F);
    EXPECT_EQ(refineAtNoiseScale(points.data(), setup.N, 0, T, 2.25, 10, F), 0) << setup.N;
    EXPECT_EQ(std::memcmp(F, least, sizeof F), 0) << setup.N << " " << setup.noise;
  }
}

}  // namespace

namespace {

// Once a model stands, a sample of its own inliers only leads back to it: with few outliers
// nearly every later sample is one, and the local optimisation runs about once in all (once
// more where the first candidate chosen was a poor one; the best model's one optimisation
// again from itself is not counted), not once for every candidate that beats the ones before
// it. Meanwhile every estimate still reaches the true F's accuracy.
TEST(Estimate, OptimisesLocallyOnlyFromCandidatesThatCanLeadElsewhere) {
  const int N = 1000, kSeeds = 10;
  std::vector<double> scratch(estimatorScratchSize(N)), F(9);
  std::vector<unsigned char> inliers(N);
  int optimisations = 0;
  for (unsigned seed = 1; seed <= kSeeds; ++seed) {
    TwoViewScene s = makeScene({N, 0.5, 0.2, 0, seed});
    EstimatorReport report;
    EstimatorOptions o{1.5, 0.99, 10000, seed};
    ASSERT_EQ(
        estimateFundamental(s.U.data(), N, o, scratch.data(), F.data(), inliers.data(), report),
        kEstimateFound);
    EXPECT_LE(medianSampson(F.data(), s), 1.05 * medianSampson(s.F, s)) << "seed " << seed;
    optimisations += report.localOptimisations;
  }
  EXPECT_LE(optimisations, 15) << "local optimisations in " << kSeeds << " estimates";
}

}  // namespace
