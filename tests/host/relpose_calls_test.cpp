// relpose through the stand-in host: the kernel's R, t and flags in exactly the slots asked
// for, the one-camera and two-camera forms, U's real parts only, arguments left as they were,
// and every error of the matrices' values or failed creation an error that leaves nothing
// behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hostcall.h"
#include "relativepose.h"

namespace {

const std::vector<double> kK = {800, 0, 0, 0, 800, 0, 320, 240, 1};
const std::vector<double> kK2 = {1100, 0, 0, 2, 1000, 0, 300, 250, 1};

// Views of 40 points ahead of camera 1 = K1 [I | 0] and camera 2 = K2 [R | t], R a turn
// about y, with ten of them behind camera 1; E = (skew(t) * R)'.
struct Scene {
  std::vector<double> U, E, R, t;
};

Scene makeScene(const std::vector<double> &K1, const std::vector<double> &K2) {
  Scene s;
  const double a = 0.1, c = std::cos(a), sn = std::sin(a);
  s.R = {c, 0, -sn, 0, 1, 0, sn, 0, c};
  s.t = {-1, 0.1, 0.05};
  const double *R = s.R.data(), *t = s.t.data();
  // skew(t) * R, transposed: column-major E(r, c) = (skew(t) * R)(c, r).
  const double S[9] = {0, t[2], -t[1], -t[2], 0, t[0], t[1], -t[0], 0};
  s.E.resize(9);
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += S[col + 3 * k] * R[k + 3 * r];
      s.E[r + 3 * col] = v;
    }
  for (int i = 0; i < 40; ++i) {
    double X[3] = {-2 + 0.1 * i, 1.5 - 0.07 * i, 4 + 0.1 * (i % 9)};
    if (i % 4 == 1) X[2] = -X[2];
    double Y[3];
    for (int r = 0; r < 3; ++r) Y[r] = R[r] * X[0] + R[r + 3] * X[1] + R[r + 6] * X[2] + t[r];
    for (int view = 0; view < 2; ++view) {
      const double *P = view ? Y : X;
      const std::vector<double> &K = view ? K2 : K1;
      double x = P[0] / P[2], y = P[1] / P[2];
      s.U.push_back(K[0] * x + K[3] * y + K[6]);
      s.U.push_back(K[4] * y + K[7]);
      s.U.push_back(1);
    }
  }
  return s;
}

struct Expected {
  std::vector<double> R = std::vector<double>(9), t = std::vector<double>(3);
  std::vector<mxLogical> inFront;
};

Expected kernelPose(const Scene &s, const std::vector<double> &K1, const std::vector<double> &K2) {
  Expected e;
  e.inFront.resize(s.U.size() / 6);
  relativePose(s.E.data(), s.U.data(), static_cast<ptrdiff_t>(e.inFront.size()), K1.data(),
               K2.data(), e.R.data(), e.t.data(), e.inFront.data());
  return e;
}

class Relpose : public ::testing::Test {
 protected:
  void SetUp() override {
    fn = loadDeliverable("relpose");
    ASSERT_NE(fn, nullptr);
  }
  mexFunctionType fn = nullptr;
};

// Both forms, every number of outputs: the kernel's bits in the slots asked for and no others,
// nothing left outstanding, the arguments unchanged (they are read-only: a write faults).
TEST_F(Relpose, FillsExactlyTheSlotsAskedForWithTheKernelsPose) {
  for (bool shared : {true, false}) {
    const std::vector<double> &K2 = shared ? kK : kK2;
    Scene s = makeScene(kK, K2);
    Expected e = kernelPose(s, kK, K2);
    EXPECT_EQ(std::count(e.inFront.begin(), e.inFront.end(), 1), 30);
    const mxArray *E = doubleArgument(3, 3, s.E), *U = doubleArgument(6, 40, s.U);
    const mxArray *K1a = doubleArgument(3, 3, kK), *K2a = doubleArgument(3, 3, K2);
    std::vector<const mxArray *> args = {E, U, K1a};
    if (!shared) args.push_back(K2a);
    for (int nlhs = 0; nlhs <= 3; ++nlhs) {
      HostCall call = callDeliverable(fn, nlhs, args);
      ASSERT_FALSE(call.raisedError) << call.message;
      EXPECT_EQ(call.outstandingBlocks, 0);
      ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
      EXPECT_EQ(mxGetM(call.results[0]), mwSize{3});
      EXPECT_EQ(mxGetN(call.results[0]), mwSize{3});
      EXPECT_TRUE(sameBits(dataOf(call.results[0]), e.R));
      if (nlhs >= 2) {
        EXPECT_EQ(mxGetM(call.results[1]), mwSize{3});
        EXPECT_EQ(mxGetN(call.results[1]), mwSize{1});
        EXPECT_TRUE(sameBits(dataOf(call.results[1]), e.t));
      }
      if (nlhs >= 3) {
        EXPECT_EQ(mxGetM(call.results[2]), mwSize{1});
        EXPECT_EQ(logicalsOf(call.results[2]), e.inFront);
      }
      int creates = 0;
      for (const standinCall &c : call.log)
        creates += c.op == opCreateDoubleMatrix || c.op == opCreateLogicalMatrix;
      EXPECT_EQ(creates, std::max(1, nlhs));
      destroyResults(call);
    }
    destroyArguments({E, U, K1a, K2a});
  }
}

// The one-camera form is the two-camera form with that camera twice; the true pose comes out.
TEST_F(Relpose, TakesOneCameraForBothViews) {
  Scene s = makeScene(kK, kK);
  const mxArray *E = doubleArgument(3, 3, s.E), *U = doubleArgument(6, 40, s.U);
  const mxArray *K = doubleArgument(3, 3, kK);
  HostCall one = callDeliverable(fn, 3, {E, U, K}), two = callDeliverable(fn, 3, {E, U, K, K});
  ASSERT_FALSE(one.raisedError || two.raisedError) << one.message << two.message;
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(sameBits(dataOf(one.results[k]), dataOf(two.results[k])));
  EXPECT_EQ(logicalsOf(one.results[2]), logicalsOf(two.results[2]));
  std::vector<double> R = dataOf(one.results[0]), t = dataOf(one.results[1]);
  double n = std::sqrt(s.t[0] * s.t[0] + s.t[1] * s.t[1] + s.t[2] * s.t[2]);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(R[k], s.R[k], 1e-12);
  for (int r = 0; r < 3; ++r) EXPECT_NEAR(t[r], s.t[r] / n, 1e-12);
  destroyResults(one);
  destroyResults(two);
  destroyArguments({E, U, K});
}

// Of a complex U only the real parts are read, as by the other functions.
TEST_F(Relpose, ReadsOnlyTheRealPartsOfU) {
  Scene s = makeScene(kK, kK);
  const mxArray *E = doubleArgument(3, 3, s.E), *K = doubleArgument(3, 3, kK);
  const mxArray *U = doubleArgument(6, 40, s.U);
  // U's values with imaginary parts beside them, read-only as every argument.
  mxArray *Uc = standinCreate(standinDouble, 6, 40, true, false, 0);
  std::copy(s.U.begin(), s.U.end(), mxGetPr(Uc));
  for (int k = 0; k < 240; ++k) standinImag(Uc)[k] = 1e6 * k;
  standinProtect(Uc);
  HostCall real = callDeliverable(fn, 3, {E, U, K}), complex = callDeliverable(fn, 3, {E, Uc, K});
  ASSERT_FALSE(real.raisedError || complex.raisedError) << real.message << complex.message;
  for (int k = 0; k < 2; ++k)
    EXPECT_TRUE(sameBits(dataOf(real.results[k]), dataOf(complex.results[k])));
  EXPECT_EQ(logicalsOf(real.results[2]), logicalsOf(complex.results[2]));
  EXPECT_EQ(complex.outstandingBlocks, 0);
  destroyResults(real);
  destroyResults(complex);
  destroyArguments({E, K, U, Uc});
}

// Each creation fails in turn: a memory error, nothing outstanding.
TEST_F(Relpose, RaisesAnErrorWhenTheHostRunsOutOfMemoryAtAnyStep) {
  Scene s = makeScene(kK, kK);
  const mxArray *E = doubleArgument(3, 3, s.E), *U = doubleArgument(6, 40, s.U);
  const mxArray *K = doubleArgument(3, 3, kK);
  for (int k = 1; k <= 3; ++k) {
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {E, U, K});
    expectRaised(call, "relpose", "memory");
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << "create " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
    for (mxArray *r : call.results) standinDestroy(r);
  }
  standinFailCreate(0);
  destroyArguments({E, U, K});
}

// Errors that only the matrices' values decide: raised before any result exists.
struct ValueError {
  const char *name;
  int argument;  // 0: E, 2: K1 (or K), 3: K2
  int entry;     // column-major
  double value;
  bool shared;  // the one-camera form
  const char *message;
};

void PrintTo(const ValueError &c, std::ostream *os) { *os << c.name; }

const ValueError kValueErrors[] = {
    {"E all zero", 0, -1, 0, false, "E must be finite and not all zero"},
    {"E with a NaN", 0, 4, NAN, false, "E must be finite and not all zero"},
    {"E with an Inf", 0, 8, -INFINITY, false, "E must be finite and not all zero"},
    {"K1 not upper triangular", 2, 1, 1e-9, false, "K1 must be upper triangular"},
    {"K1 with K(3,1) nonzero", 2, 2, 3, false, "K1 must be upper triangular"},
    {"K2 with K(3,2) nonzero", 3, 5, -1, false, "K2 must be upper triangular"},
    {"K2 with K(3,3) not 1", 3, 8, 2, false, "K2(3,3) must be exactly 1"},
    {"K with K(3,3) not 1", 2, 8, 1 + 1e-15, true, "K(3,3) must be exactly 1"},
    {"K with K(1,1) zero", 2, 0, 0, true, "K is singular"},
    {"K2 with K(2,2) zero", 3, 4, -0.0, false, "K2 is singular"},
    {"K with a NaN", 2, 6, NAN, true, "K must be finite"},
    {"K2 with an Inf", 3, 3, INFINITY, false, "K2 must be finite"},
};

class RelposeValues : public ::testing::TestWithParam<ValueError> {};

TEST_P(RelposeValues, RaiseTheirErrorAndLeaveNothing) {
  const ValueError &c = GetParam();
  mexFunctionType fn = loadDeliverable("relpose");
  ASSERT_NE(fn, nullptr);
  Scene s = makeScene(kK, kK);
  std::vector<double> matrices[4] = {s.E, {}, kK, kK};
  if (c.entry < 0)
    std::fill(matrices[c.argument].begin(), matrices[c.argument].end(), 0.0);
  else
    matrices[c.argument][c.entry] = c.value;
  std::vector<const mxArray *> args = {doubleArgument(3, 3, matrices[0]),
                                       doubleArgument(6, 40, s.U),
                                       doubleArgument(3, 3, matrices[2])};
  if (!c.shared) args.push_back(doubleArgument(3, 3, matrices[3]));
  HostCall call = callDeliverable(fn, 3, args);
  expectRaisedLeavingNothing(call, "relpose", c.argument == 0 ? "value" : "calibration", c.message);
  // U's data is fetched only for a call that goes on to the kernel.
  for (const standinCall &op : call.log) {
    if (op.op == opGetPr || op.op == opGetData) {
      EXPECT_NE(op.array, args[1]);
    }
  }
  destroyArguments(args);
}

INSTANTIATE_TEST_SUITE_P(Table, RelposeValues, ::testing::ValuesIn(kValueErrors));

}  // namespace
