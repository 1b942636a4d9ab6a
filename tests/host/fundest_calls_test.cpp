// fundest through the stand-in host: its results in every slot asked for, the kernel's F,
// host scratch always given back, and every invalid call or failed creation an error that
// leaves nothing behind.
#include <gtest/gtest.h>

#include <cmath>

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
            estimateFound);
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    HostCall call = callDeliverable(fn, nlhs, {U});
    ASSERT_FALSE(call.raisedError) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
    EXPECT_EQ(mxGetM(call.results[0]), 3);
    EXPECT_EQ(mxGetN(call.results[0]), 3);
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), F));
    if (nlhs >= 2) {
      std::vector<mxLogical> flags = logicalsOf(call.results[1]);
      EXPECT_EQ(flags, std::vector<mxLogical>(inliers.begin(), inliers.end()));
    }
    if (nlhs >= 3) {
      EXPECT_EQ(fieldNamesOf(call.results[2]),
                (std::vector<std::string>{"samples", "models", "local_optimisations",
                                          "degenerate_samples", "inliers", "median_error"}));
      EXPECT_EQ(scalarFieldOf(call.results[2], "samples"), report.samples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "inliers"), report.inliers);
      EXPECT_EQ(scalarFieldOf(call.results[2], "median_error"), report.medianError);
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
  for (int k = 1; k <= 9; ++k) {
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {U});
    EXPECT_TRUE(call.raisedError) << "create " << k;
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    for (mxArray *r : call.results) standinDestroy(r);
  }
  standinFailCreate(0);
}

struct InvalidFundestCall {
  const char *what;
  std::vector<std::string> names;  // option names, each followed by its value
  std::vector<double> values;
  int columns;
  const char *message;
};

const InvalidFundestCall invalidCalls[] = {
    {"seven correspondences", {}, {}, 7, "At least 8 correspondences are needed, got 7"},
    {"unknown option", {"Treshold"}, {1}, 60, "Unknown option 'Treshold'"},
    {"odd option count", {"Threshold"}, {}, 60, "name-value pairs"},
    {"NaN threshold", {"Threshold"}, {NAN}, 60, "Threshold must be a positive"},
    {"negative threshold", {"threshold"}, {-1}, 60, "Threshold must be a positive"},
    {"confidence 1", {"Confidence"}, {1}, 60, "Confidence must be a scalar between 0 and 1"},
    {"confidence 0", {"Confidence"}, {0}, 60, "Confidence must be a scalar between 0 and 1"},
    {"fractional samples", {"MaxSamples"}, {2.5}, 60, "MaxSamples must be a whole number"},
    {"zero samples", {"MaxSamples"}, {0}, 60, "MaxSamples must be a whole number"},
    {"negative seed", {"Seed"}, {-1}, 60, "Seed must be a whole number"},
};

class InvalidFundest : public ::testing::TestWithParam<InvalidFundestCall> {};

TEST_P(InvalidFundest, RaisesAnErrorThatSaysWhatIsWrongAndLeavesNothing) {
  const InvalidFundestCall &c = GetParam();
  mexFunctionType fn = loadDeliverable("fundest");
  ASSERT_NE(fn, nullptr);
  std::vector<const mxArray *> args = {doubleArgument(6, c.columns, makeScene({c.columns}).U)};
  for (size_t k = 0; k < c.names.size(); ++k) {
    args.push_back(textArgument(c.names[k]));
    if (k < c.values.size()) args.push_back(scalarArgument(c.values[k]));
  }
  HostCall call = callDeliverable(fn, 3, args);
  EXPECT_TRUE(call.raisedError) << c.what;
  EXPECT_NE(call.message.find(c.message), std::string::npos) << call.message;
  for (mxArray *r : call.results) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(call.outstandingBlocks, 0);
  destroyArguments(args);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidFundest, ::testing::ValuesIn(invalidCalls));

TEST(FundestData, RaisesAnErrorWhenNoModelHasEightInliers) {
  mexFunctionType fn = loadDeliverable("fundest");
  ASSERT_NE(fn, nullptr);
  std::vector<double> same(6 * 20, 3.0);  // all points equal
  const mxArray *U = doubleArgument(6, 20, same);
  HostCall call = callDeliverable(fn, 2, {U});
  EXPECT_TRUE(call.raisedError);
  EXPECT_NE(call.message.find("No model has 8 inliers"), std::string::npos) << call.message;
  EXPECT_EQ(call.outstandingBlocks, 0);
  destroyArguments({U});
}

}  // namespace
