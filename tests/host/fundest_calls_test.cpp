// fundest through the stand-in host: its results in every slot asked for, the kernel's F,
// host scratch always given back, and every invalid call or failed creation an error that
// leaves nothing behind.
#include <gtest/gtest.h>

#include <cmath>

#include "dataerrors.h"
#include "estimator.h"
#include "hostcall.h"
#include "twoviewscene.h"

namespace {

class Fundest : public ::testing::Test {
 protected:
  void SetUp() override {
    fn = loadDeliverable("fundest");
    ASSERT_NE(fn, nullptr);
    scene = makeScene({60, 0.5, 0.2, 0, 7});
    U = doubleArgument(6, 60, scene.U);
  }
  void TearDown() override { destroyArguments({U}); }
  mexFunctionType fn = nullptr;
  TwoViewScene scene;
  const mxArray *U = nullptr;
};

TEST_F(Fundest, FillsExactlyTheSlotsAskedForWithTheKernelsEstimate) {
  std::vector<double> scratch(estimatorScratchSize(60)), F(9);
  std::vector<unsigned char> inliers(60);
  EstimatorReport report;
  ASSERT_EQ(estimateFundamental(scene.U.data(), 60, EstimatorOptions{1.5, 0.99, 10000, 0},
                                scratch.data(), F.data(), inliers.data(), report),
            kEstimateFound);
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    HostCall call = callDeliverable(fn, nlhs, {U});
    ASSERT_FALSE(call.raisedError) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
    EXPECT_EQ(mxGetM(call.results[0]), mwSize{3});
    EXPECT_EQ(mxGetN(call.results[0]), mwSize{3});
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), F));
    if (nlhs >= 2) {
      std::vector<mxLogical> flags = logicalsOf(call.results[1]);
      EXPECT_EQ(flags, std::vector<mxLogical>(inliers.begin(), inliers.end()));
    }
    if (nlhs >= 3) {
      EXPECT_EQ(fieldNamesOf(call.results[2]),
                (std::vector<std::string>{"samples", "models", "local_optimisations",
                                          "degenerate_samples", "inliers", "median_error",
                                          "rejected_samples", "unoriented_samples", "duplicates",
                                          "homography_inliers", "determined"}));
      EXPECT_EQ(scalarFieldOf(call.results[2], "samples"), report.samples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "inliers"), report.inliers);
      EXPECT_EQ(scalarFieldOf(call.results[2], "median_error"), report.medianError);
      EXPECT_EQ(scalarFieldOf(call.results[2], "rejected_samples"), report.rejectedSamples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "unoriented_samples"), report.unorientedSamples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "models"), static_cast<double>(report.models));
      EXPECT_EQ(scalarFieldOf(call.results[2], "duplicates"), report.duplicates);
      EXPECT_EQ(scalarFieldOf(call.results[2], "homography_inliers"), report.homographyInliers);
      EXPECT_EQ(logicalsOf(fieldOf(call.results[2], "determined")),
                std::vector<mxLogical>{report.determined});
    }
    destroyResults(call);
  }
}

TEST_F(Fundest, TakesOptionNamesInAnyCase) {
  const mxArray *name = textArgument("tHrEsHoLd"), *value = scalarArgument(3);
  const mxArray *exact = textArgument("Threshold");
  HostCall a = callDeliverable(fn, 1, {U, name, value});
  HostCall b = callDeliverable(fn, 1, {U, exact, value});
  ASSERT_FALSE(a.raisedError) << a.message;
  ASSERT_FALSE(b.raisedError) << b.message;
  EXPECT_TRUE(sameBits(dataOf(a.result), dataOf(b.result)));
  destroyResults(a);
  destroyResults(b);
  destroyArguments({name, value, exact});
}

// Each creation and each allocation of a call fails in turn: the call raises an error and
// leaves no scratch behind.
TEST_F(Fundest, RaisesAnErrorWhenTheHostRunsOutOfMemoryAtAnyStep) {
  for (int k = 1; k <= 2; ++k) {
    standinFailAlloc(k);
    HostCall call = callDeliverable(fn, 3, {U});
    EXPECT_TRUE(call.raisedError) << "allocation " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
  }
  for (int k = 1; k <= 13; ++k) {  // F, inliers, the report and its ten fields
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {U});
    expectRaised(call, "fundest", "memory");
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << "create " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
    for (mxArray *r : call.results) standinDestroy(r);
  }
  standinFailCreate(0);
}

// Inliers all on one plane leave F free ([e]x H fits them for any epipole e): the call still
// gives F, with a warning that says so, under epipolar:fundest:notDetermined where the host
// takes identifiers (the glnx86 form's has only mexWarnMsgTxt). A general scene gives none.
TEST_F(Fundest, WarnsWhenTheInliersDoNotDetermineF) {
  for (double onPlane : {1.0, 0.0}) {
    TwoViewScene planar = makeScene({300, 0.5, 0.3, onPlane, 3});
    const mxArray *V = doubleArgument(6, 300, planar.U);
    HostCall call = callDeliverable(fn, 3, {V});
    ASSERT_FALSE(call.raisedError) << call.message;
    int warnings = 0;
    for (const standinCall &c : call.log)
      warnings += c.op == opWarnMsgTxt || c.op == opWarnMsgIdAndTxt;
    bool determined = onPlane == 0;
    EXPECT_EQ(warnings, determined ? 0 : 1) << "on the plane: " << onPlane;
    EXPECT_EQ(logicalsOf(fieldOf(call.results[2], "determined")),
              std::vector<mxLogical>{determined});
    if (!determined) {
      EXPECT_NE(std::string(standinWarningMessage()).find("do not determine F"), std::string::npos);
#if defined(MEXAPI_GLNX86)
      EXPECT_STREQ(standinWarningIdentifier(), "");
#else
      EXPECT_STREQ(standinWarningIdentifier(), "epipolar:fundest:notDetermined");
#endif
    }
    destroyResults(call);
    destroyArguments({V});
  }
}

// Errors that only the data decides, after the estimator has run.
const DataError dataErrors[] = {
    {"all points equal", std::vector<double>(6 * 20, 3.0), "noModel", "No model has 8 inliers"},
    {"seven finite columns", withNonFinite(makeScene({20}).U, 7), "tooFew",
     "At least 8 correspondences with finite coordinates"},
};

class FundestData : public ::testing::TestWithParam<DataError> {};

TEST_P(FundestData, RaisesItsErrorAndLeavesNothing) {
  expectDataError("fundest", GetParam(), {}, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, FundestData, ::testing::ValuesIn(dataErrors));

}  // namespace
