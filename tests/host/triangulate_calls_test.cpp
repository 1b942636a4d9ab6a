// triangulate through the stand-in host: the kernel's results in every slot asked for,
// only the real parts of U read, a failed creation an error that leaves nothing behind,
// and the cameras' data errors raised before any result exists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cameras.h"
#include "hostcall.h"
#include "triangulation.h"
#include "twoviewscene.h"

namespace {

// The cameras of makeScene: K * [I 0] and K * [R t], column-major.
void sceneCameras(double P1[12], double P2[12]) {
  const double f = 800, cx = 320, cy = 240, a = 0.15;
  const double R[3][3] = {{cos(a), 0, sin(a)}, {0, 1, 0}, {-sin(a), 0, cos(a)}};
  const double t[3] = {-1, 0.1, 0.05};
  const double K[3][3] = {{f, 0, cx}, {0, f, cy}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      P1[r + 3 * c] = c < 3 ? K[r][c] : 0;
      double v = 0;
      for (int k = 0; k < 3; ++k) v += K[r][k] * (c < 3 ? R[k][c] : t[k]);
      P2[r + 3 * c] = v;
    }
}

class Triangulate : public ::testing::Test {
 protected:
  void SetUp() override {
    fn = loadDeliverable("triangulate");
    ASSERT_NE(fn, nullptr);
    scene = makeScene({40, 0.5, 0.1, 0, 3});  // noise and a few outliers: errors of all sizes
    scene.U[6 * 7] = NAN;
    sceneCameras(P1, P2);
    U = doubleArgument(6, 40, scene.U);
    A1 = doubleArgument(3, 4, std::vector<double>(P1, P1 + 12));
    A2 = doubleArgument(3, 4, std::vector<double>(P2, P2 + 12));
  }
  void TearDown() override { destroyArguments({U, A1, A2}); }
  mexFunctionType fn = nullptr;
  TwoViewScene scene;
  double P1[12], P2[12];
  const mxArray *U = nullptr, *A1 = nullptr, *A2 = nullptr;
};

TEST_F(Triangulate, FillsExactlyTheSlotsAskedForWithTheKernelsResults) {
  CameraPair cameras;
  ASSERT_EQ(prepareCameras(P1, P2, cameras), kCamerasFine);
  std::vector<double> X(3 * 40), errors(40);
  std::vector<unsigned char> inFront(40);
  triangulatePoints(cameras, scene.U.data(), 40, X.data(), errors.data(), inFront.data());
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    HostCall call = callDeliverable(fn, nlhs, {U, A1, A2});
    ASSERT_FALSE(call.raisedError) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
    EXPECT_EQ(mxGetM(call.results[0]), mwSize{3});
    EXPECT_EQ(mxGetN(call.results[0]), mwSize{40});
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), X));
    if (nlhs >= 2) {
      EXPECT_EQ(mxGetM(call.results[1]), mwSize{1});
      EXPECT_TRUE(sameBits(dataOf(call.results[1]), errors));
    }
    if (nlhs >= 3) {
      EXPECT_EQ(mxGetM(call.results[2]), mwSize{1});
      EXPECT_EQ(logicalsOf(call.results[2]),
                std::vector<mxLogical>(inFront.begin(), inFront.end()));
    }
    // Only the outputs asked for are made.
    int creates = 0;
    for (const standinCall &c : call.log)
      creates += c.op == opCreateDoubleMatrix || c.op == opCreateLogicalMatrix;
    EXPECT_EQ(creates, std::max(1, nlhs));
    destroyResults(call);
  }
}

// Of a complex U only the real parts are read; the results are those of the real U.
TEST_F(Triangulate, ReadsTheRealPartsOfAComplexU) {
  mxArray *complexU = standinCreate(standinDouble, 6, 40, true, false, 0);
  for (int k = 0; k < 240; ++k) {
    mxGetPr(complexU)[k] = scene.U[k];
    standinImag(complexU)[k] = 1e3 + k;
  }
  standinProtect(complexU);
  HostCall real = callDeliverable(fn, 2, {U, A1, A2});
  HostCall complex = callDeliverable(fn, 2, {complexU, A1, A2});
  ASSERT_FALSE(complex.raisedError) << complex.message;
  EXPECT_TRUE(sameBits(dataOf(complex.results[0]), dataOf(real.results[0])));
  EXPECT_TRUE(sameBits(dataOf(complex.results[1]), dataOf(real.results[1])));
  EXPECT_EQ(complex.outstandingBlocks, 0);
  destroyResults(real);
  destroyResults(complex);
  standinDestroy(complexU);
}

// Each creation fails in turn: the call raises the memory error and leaves no scratch.
TEST_F(Triangulate, RaisesAnErrorWhenTheHostRunsOutOfMemoryAtAnyStep) {
  for (int k = 1; k <= 3; ++k) {
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {U, A1, A2});
    expectRaised(call, "triangulate", "memory");
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << "create " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
    for (mxArray *r : call.results) standinDestroy(r);
  }
  standinFailCreate(0);
}

// Errors only the cameras' data decides: raised before any result is made.
struct CameraError {
  const char *name;
  int camera;                    // 1 or 2: which one is changed
  std::vector<double> changes;   // pairs of (index, value); none: the camera replaced
  std::vector<double> replaced;  // its entries, when it is replaced
  const char *what, *message;
};

void PrintTo(const CameraError &c, std::ostream *os) { *os << c.name; }

const CameraError kCameraErrors[] = {
    {"NaN in P1", 1, {4, NAN}, {}, "notFinite", "P1 must be finite"},
    {"Inf in P2", 2, {11, -INFINITY}, {}, "notFinite", "P2 must be finite"},
    {"P1 of rank 2", 1, {2, 0, 5, 0, 8, 0, 11, 0}, {}, "rankDeficient", "P1 must have rank 3"},
    {"P2 zero", 2, {}, std::vector<double>(12, 0.0), "rankDeficient", "P2 must have rank 3"},
    {"P2 a rotation of P1",
     2,
     {},
     {0.6, 0.8, 0, -0.8, 0.6, 0, 0, 0, 1, 0, 0, 0},
     "sameCentre",
     "P1 and P2 must have distinct centres"},
};

class TriangulateCameraErrors : public ::testing::TestWithParam<CameraError> {};

TEST_P(TriangulateCameraErrors, RaiseTheirErrorBeforeAnyResult) {
  const CameraError &c = GetParam();
  mexFunctionType fn = loadDeliverable("triangulate");
  ASSERT_NE(fn, nullptr);
  double P[2][12] = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, 0, 0}};
  double *changed = P[c.camera - 1];
  if (!c.replaced.empty()) std::copy(c.replaced.begin(), c.replaced.end(), changed);
  for (size_t k = 0; k + 1 < c.changes.size(); k += 2)
    changed[static_cast<int>(c.changes[k])] = c.changes[k + 1];
  const mxArray *U = doubleArgument(6, 2, {0.1, 0.2, 1, 0.3, 0.2, 1, -0.1, 0, 1, 0, 0.1, 1});
  const mxArray *A1 = doubleArgument(3, 4, std::vector<double>(P[0], P[0] + 12));
  const mxArray *A2 = doubleArgument(3, 4, std::vector<double>(P[1], P[1] + 12));
  HostCall call = callDeliverable(fn, 3, {U, A1, A2});
  expectRaisedLeavingNothing(call, "triangulate", c.what, c.message);
  destroyArguments({U, A1, A2});
}

INSTANTIATE_TEST_SUITE_P(Table, TriangulateCameraErrors, ::testing::ValuesIn(kCameraErrors));

}  // namespace
