// homest through the stand-in host: its results in every slot asked for, the kernel's H, host
// scratch always given back, and every data error or failed creation an error that leaves
// nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dataerrors.h"
#include "homographyestimator.h"
#include "hostcall.h"
#include "twoviewscene.h"

namespace {

// Every point on the scene plane, light noise, no outliers: one homography maps them.
TwoViewScene planeScene(int N, unsigned seed) { return makeScene({N, 0.3, 0, 1.0, seed}); }

class Homest : public ::testing::Test {
 protected:
  void SetUp() override {
    fn = loadDeliverable("homest");
    ASSERT_NE(fn, nullptr);
    scene = planeScene(60, 7);
    U = doubleArgument(6, 60, scene.U);
  }
  void TearDown() override { destroyArguments({U}); }
  mexFunctionType fn = nullptr;
  TwoViewScene scene;
  const mxArray *U = nullptr;
};

TEST_F(Homest, FillsExactlyTheSlotsAskedForWithTheKernelsEstimate) {
  std::vector<double> scratch(homographyScratchSize(60)), H(9);
  std::vector<unsigned char> inliers(60);
  HomographyReport report;
  ASSERT_EQ(estimateHomography(scene.U.data(), 60, EstimatorOptions{1.5, 0.99, 10000, 0},
                               scratch.data(), H.data(), inliers.data(), report),
            kHomographyFound);
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    HostCall call = callDeliverable(fn, nlhs, {U});
    ASSERT_FALSE(call.raisedError) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
    EXPECT_EQ(mxGetM(call.results[0]), mwSize{3});
    EXPECT_EQ(mxGetN(call.results[0]), mwSize{3});
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), H));
    if (nlhs >= 2) {
      EXPECT_EQ(mxGetM(call.results[1]), mwSize{1});
      std::vector<mxLogical> flags = logicalsOf(call.results[1]);
      EXPECT_EQ(flags, std::vector<mxLogical>(inliers.begin(), inliers.end()));
    }
    if (nlhs >= 3) {
      EXPECT_EQ(fieldNamesOf(call.results[2]),
                (std::vector<std::string>{"samples", "models", "local_optimisations", "inliers",
                                          "median_error", "rejected_samples", "unoriented_samples",
                                          "duplicates"}));
      EXPECT_EQ(scalarFieldOf(call.results[2], "samples"), report.samples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "models"), static_cast<double>(report.models));
      EXPECT_EQ(scalarFieldOf(call.results[2], "local_optimisations"), report.localOptimisations);
      EXPECT_EQ(scalarFieldOf(call.results[2], "inliers"), report.inliers);
      EXPECT_EQ(scalarFieldOf(call.results[2], "median_error"), report.medianError);
      EXPECT_EQ(scalarFieldOf(call.results[2], "rejected_samples"), report.rejectedSamples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "unoriented_samples"), report.unorientedSamples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "duplicates"), report.duplicates);
    }
    destroyResults(call);
  }
}

// Each option reaches the kernel: the call with it gives the kernel's H and inliers for the
// options it names, whatever the case of the name.
TEST_F(Homest, PassesEveryOptionToTheKernel) {
  struct Case {
    const char *name;
    double value;
    EstimatorOptions options;
  };
  const Case cases[] = {{"tHrEsHoLd", 0.4, {0.4, 0.99, 10000, 0}},
                        {"Confidence", 0.5, {1.5, 0.5, 10000, 0}},
                        {"MAXSAMPLES", 3, {1.5, 0.99, 3, 0}},
                        {"seed", 12345, {1.5, 0.99, 10000, 12345}}};
  for (const Case &c : cases) {
    std::vector<double> scratch(homographyScratchSize(60)), H(9);
    std::vector<unsigned char> inliers(60);
    HomographyReport report;
    ASSERT_EQ(estimateHomography(scene.U.data(), 60, c.options, scratch.data(), H.data(),
                                 inliers.data(), report),
              kHomographyFound);
    const mxArray *name = textArgument(c.name), *value = scalarArgument(c.value);
    HostCall call = callDeliverable(fn, 2, {U, name, value});
    ASSERT_FALSE(call.raisedError) << c.name << ": " << call.message;
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), H)) << c.name;
    EXPECT_EQ(logicalsOf(call.results[1]), std::vector<mxLogical>(inliers.begin(), inliers.end()))
        << c.name;
    destroyResults(call);
    destroyArguments({name, value});
  }
}

// Each creation and each allocation of a call fails in turn: the call raises an error and
// leaves no scratch behind.
TEST_F(Homest, RaisesAnErrorWhenTheHostRunsOutOfMemoryAtAnyStep) {
  for (int k = 1; k <= 2; ++k) {
    standinFailAlloc(k);
    HostCall call = callDeliverable(fn, 3, {U});
    EXPECT_TRUE(call.raisedError) << "allocation " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
  }
  for (int k = 1; k <= 11; ++k) {  // H, inliers, the report and its eight fields
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {U});
    expectRaised(call, "homest", "memory");
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << "create " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
    for (mxArray *r : call.results) standinDestroy(r);
  }
  standinFailCreate(0);
  // No twelfth creation: the call with nothing failing succeeds with nothing pending.
  HostCall call = callDeliverable(fn, 3, {U});
  ASSERT_FALSE(call.raisedError) << call.message;
  int creates = 0;
  for (const standinCall &c : call.log)
    creates += c.op == opCreateDoubleMatrix || c.op == opCreateLogicalMatrix ||
               c.op == opCreateStructMatrix;
  EXPECT_EQ(creates, 11);
  destroyResults(call);
}

// Twenty correspondences on one line in each view.
std::vector<double> collinear() {
  std::vector<double> U(6 * 20);
  for (int i = 0; i < 20; ++i) {
    double t = i + 1;
    double u[6] = {t, 2 * t, 1, t, 3 * t + 1, 1};
    std::copy(u, u + 6, U.begin() + 6 * i);
  }
  return U;
}

// Errors that only the data decides, after the estimator has run.
const DataError dataErrors[] = {
    {"all points equal", std::vector<double>(6 * 20, 3.0), "noModel", "No model has 5 inliers"},
    {"all points on a line", collinear(), "noModel", "No model has 5 inliers"},
    {"three finite columns", withNonFinite(planeScene(20, 1).U, 3), "tooFew",
     "At least 5 correspondences with finite coordinates"},
};

class HomestData : public ::testing::TestWithParam<DataError> {};

TEST_P(HomestData, RaisesItsErrorAndLeavesNothing) { expectDataError("homest", GetParam(), {}, 2); }

INSTANTIATE_TEST_SUITE_P(Table, HomestData, ::testing::ValuesIn(dataErrors));

}  // namespace
