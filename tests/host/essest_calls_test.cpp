// essest through the stand-in host: its results in every slot asked for, the kernel's E, the
// shared calibration as two equal ones, host scratch always given back, and every error of
// the calibrations' values or of the data an error that leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dataerrors.h"
#include "essentialestimator.h"
#include "hostcall.h"
#include "twoviewscene.h"

namespace {

// makeScene's camera.
const std::vector<double> kCamera = {800, 0, 0, 0, 800, 0, 320, 240, 1};

// Holds the loaded gateway, a 60-point scene, and the host arrays U and K made from the same
// values that estimate passes to the kernel. Calling both ways on equal input is what lets the
// tests ask for identical results.
class Essest : public ::testing::Test {
 protected:
  void SetUp() override {
    fn = loadDeliverable("essest");
    ASSERT_NE(fn, nullptr);
    scene = makeScene({60, 0.3, 0.2, 0, 7});
    U = doubleArgument(6, 60, scene.U);
    K = doubleArgument(3, 3, kCamera);
  }
  void TearDown() override { destroyArguments({U, K}); }
  // The kernel's estimate for the scene with options.
  void estimate(const EstimatorOptions &options, std::vector<double> &E,
                std::vector<unsigned char> &inliers, EssentialReport &report) {
    // An ASSERT in this helper returns from the helper alone; the test that called it is marked as
    // failed but goes on.
    std::vector<double> scratch(essentialScratchSize(60));
    E.assign(9, 0);
    inliers.assign(60, 0);
    ASSERT_EQ(estimateEssential(scene.U.data(), 60, kCamera.data(), kCamera.data(), options,
                                scratch.data(), E.data(), inliers.data(), report),
              kEssentialFound);
  }
  mexFunctionType fn = nullptr;
  TwoViewScene scene;
  const mxArray *U = nullptr, *K = nullptr;
};

TEST_F(Essest, FillsExactlyTheSlotsAskedForWithTheKernelsEstimate) {
  std::vector<double> E;
  std::vector<unsigned char> inliers;
  EssentialReport report;
  // The host calls below pass no options, so the results agree only if the gateway's defaults are
  // these four values.
  estimate(EstimatorOptions{1.5, 0.99, 10000, 0}, E, inliers, report);
  // Asking for no results still yields one, as max(1, nlhs) expects: a MEX function may fill its
  // first slot even when nlhs is 0.
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    HostCall call = callDeliverable(fn, nlhs, {U, K});
    ASSERT_FALSE(call.raisedError) << call.message;
    EXPECT_EQ(call.outstandingBlocks, 0);
    ASSERT_EQ(call.results.size(), static_cast<size_t>(std::max(1, nlhs)));
    EXPECT_EQ(mxGetM(call.results[0]), mwSize{3});
    EXPECT_EQ(mxGetN(call.results[0]), mwSize{3});
    // Compared bit for bit, with no tolerance: the gateway is expected to run the same computation
    // on the same input.
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), E));
    if (nlhs >= 2) {
      EXPECT_EQ(mxGetM(call.results[1]), mwSize{1});
      EXPECT_EQ(logicalsOf(call.results[1]),
                std::vector<mxLogical>(inliers.begin(), inliers.end()));
    }
    if (nlhs >= 3) {
      // The vector comparison fixes the order of the fields as well as their names.
      EXPECT_EQ(fieldNamesOf(call.results[2]),
                (std::vector<std::string>{"samples", "models", "local_optimisations", "inliers",
                                          "median_error", "rejected_samples", "duplicates"}));
      EXPECT_EQ(scalarFieldOf(call.results[2], "samples"), report.samples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "models"), static_cast<double>(report.models));
      EXPECT_EQ(scalarFieldOf(call.results[2], "local_optimisations"), report.localOptimisations);
      EXPECT_EQ(scalarFieldOf(call.results[2], "inliers"), report.inliers);
      EXPECT_EQ(scalarFieldOf(call.results[2], "median_error"), report.medianError);
      EXPECT_EQ(scalarFieldOf(call.results[2], "rejected_samples"), report.rejectedSamples);
      EXPECT_EQ(scalarFieldOf(call.results[2], "duplicates"), report.duplicates);
    }
    destroyResults(call);
  }
}

// essest(U, K) is essest(U, K, K), with and without options after the calibrations.
TEST_F(Essest, TakesOneCalibrationForBothViews) {
  const mxArray *name = textArgument("Seed"), *value = scalarArgument(3);
  // Each pair holds the short form and the full form of one call. In the second pair the short
  // form has text as its third argument, where the full form has the second calibration.
  const std::vector<std::vector<const mxArray *>> pairs[] = {
      {{U, K}, {U, K, K}}, {{U, K, name, value}, {U, K, K, name, value}}};
  for (const auto &pair : pairs) {
    HostCall one = callDeliverable(fn, 2, pair[0]), two = callDeliverable(fn, 2, pair[1]);
    ASSERT_FALSE(one.raisedError || two.raisedError) << one.message << two.message;
    EXPECT_TRUE(sameBits(dataOf(one.results[0]), dataOf(two.results[0])));
    EXPECT_EQ(logicalsOf(one.results[1]), logicalsOf(two.results[1]));
    destroyResults(one);
    destroyResults(two);
  }
  destroyArguments({name, value});
}

// Each option reaches the kernel, whatever the case of its name.
TEST_F(Essest, PassesEveryOptionToTheKernel) {
  // One option as the caller writes it, and the complete set of options that the kernel should
  // then receive.
  struct Case {
    const char *name;
    double value;
    EstimatorOptions options;
  };
  // Each row changes one value and keeps the rest at 1.5, 0.99, 10000 and 0, so an option that
  // reached the wrong field would give the kernel other settings than the row expects.
  const Case cases[] = {{"tHrEsHoLd", 0.4, {0.4, 0.99, 10000, 0}},
                        {"Confidence", 0.5, {1.5, 0.5, 10000, 0}},
                        {"MAXSAMPLES", 3, {1.5, 0.99, 3, 0}},
                        {"seed", 12345, {1.5, 0.99, 10000, 12345}}};
  for (const Case &c : cases) {
    std::vector<double> E;
    std::vector<unsigned char> inliers;
    EssentialReport report;
    estimate(c.options, E, inliers, report);
    // Both arrays are made anew for each row and destroyed at its end, while U and K belong to the
    // fixture and serve all rows.
    const mxArray *name = textArgument(c.name), *value = scalarArgument(c.value);
    HostCall call = callDeliverable(fn, 2, {U, K, K, name, value});
    ASSERT_FALSE(call.raisedError) << c.name << ": " << call.message;
    EXPECT_TRUE(sameBits(dataOf(call.results[0]), E)) << c.name;
    EXPECT_EQ(logicalsOf(call.results[1]), std::vector<mxLogical>(inliers.begin(), inliers.end()))
        << c.name;
    destroyResults(call);
    destroyArguments({name, value});
  }
}

// Each creation and each allocation of a call fails in turn: the call raises an error and
// leaves no scratch behind.
TEST_F(Essest, RaisesAnErrorWhenTheHostRunsOutOfMemoryAtAnyStep) {
  // Two allocations are tried because a call takes two blocks of scratch, the number that
  // EssestData expects as well.
  for (int k = 1; k <= 2; ++k) {
    standinFailAlloc(k);
    HostCall call = callDeliverable(fn, 3, {U, K});
    EXPECT_TRUE(call.raisedError) << "allocation " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
  }
  for (int k = 1; k <= 10; ++k) {  // E, inliers, the report and its seven fields
    standinFailCreate(k);
    HostCall call = callDeliverable(fn, 3, {U, K});
    expectRaised(call, "essest", "memory");
    EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << "create " << k;
    EXPECT_EQ(call.outstandingBlocks, 0);
    // Results stored before the failing create are still the test's to free; standinDestroy passes
    // over the empty slots.
    for (mxArray *r : call.results) standinDestroy(r);
  }
  // Cancels any failure still pending, so that the call below runs undisturbed and its creates can
  // be counted.
  standinFailCreate(0);
  HostCall call = callDeliverable(fn, 3, {U, K});
  ASSERT_FALSE(call.raisedError) << call.message;
  int creates = 0;
  for (const standinCall &c : call.log)
    creates += c.op == opCreateDoubleMatrix || c.op == opCreateLogicalMatrix ||
               c.op == opCreateStructMatrix;
  // Ties the loop's bound to the code: if a field were added to the report, this count would
  // change and show that the loop no longer reaches the last create.
  EXPECT_EQ(creates, 10);
  destroyResults(call);
}

// Calibrations of the right class and shape whose values are wrong: the error names the
// argument, before any scratch is taken.
struct BadCalibration {
  const char *name;
  std::vector<double> K;  // column-major
  const char *message;
};

// Makes GoogleTest show the row's name in its output instead of the raw bytes of the struct.
void PrintTo(const BadCalibration &c, std::ostream *os) { *os << c.name; }

// The entry is a zero-based, column-major index: 5 is row 3 of column 2, so K(3,2), and 6 is
// K(1,3). The copy leaves kCamera as it was.
std::vector<double> cameraWith(int entry, double value) {
  std::vector<double> K = kCamera;
  K[entry] = value;
  return K;
}

// Built during static initialisation from kCamera, which must therefore be defined earlier in the
// file. The value 1e-300 requires an exact test for zero below the diagonal, and -0.0 must count
// as zero on it.
const BadCalibration badCalibrations[] = {
    {"K(2,1) nonzero", cameraWith(1, 1e-300), "must be upper triangular"},
    {"K(3,1) nonzero", cameraWith(2, -1), "must be upper triangular"},
    {"K(3,2) nonzero", cameraWith(5, 0.5), "must be upper triangular"},
    {"K(3,3) of 2", cameraWith(8, 2), "(3,3) must be exactly 1"},
    {"K(3,3) of 0", cameraWith(8, 0), "(3,3) must be exactly 1"},
    {"K(1,1) zero", cameraWith(0, 0), "is singular"},
    {"K(2,2) zero", cameraWith(4, -0.0), "is singular"},
    {"a NaN", cameraWith(6, NAN), "must be finite"},
    {"an infinity", cameraWith(3, INFINITY), "must be finite"},
};

class EssestCalibration : public ::testing::TestWithParam<BadCalibration> {};

// Puts the bad matrix in each place a calibration can take. The error must call it K when it
// serves both views, and K1 or K2 when two are given.
TEST_P(EssestCalibration, IsRejectedByTheArgumentsName) {
  mexFunctionType fn = loadDeliverable("essest");
  ASSERT_NE(fn, nullptr);
  const TwoViewScene scene = makeScene({20, 0, 0, 0, 1});
  const mxArray *U = doubleArgument(6, 20, scene.U);
  const mxArray *good = doubleArgument(3, 3, kCamera), *bad = doubleArgument(3, 3, GetParam().K);
  struct Form {
    std::vector<const mxArray *> args;
    const char *named;
  };
  const Form forms[] = {{{U, bad}, "K"}, {{U, bad, good}, "K1"}, {{U, good, bad}, "K2"}};
  for (const Form &form : forms) {
    HostCall call = callDeliverable(fn, 3, form.args);
    expectRaised(call, "essest", "calibration");
    // The message must begin with the name. The character required after it keeps "K" from
    // matching a message about K1 or K2.
    EXPECT_EQ(call.message.find(std::string(form.named) + " must") == 0 ||
                  call.message.find(std::string(form.named) + "(3,3)") == 0 ||
                  call.message.find(std::string(form.named) + " is") == 0,
              true)
        << call.message;
    EXPECT_NE(call.message.find(GetParam().message), std::string::npos) << call.message;
    // Nothing may have been stored in the result slots by the time the error is raised.
    for (mxArray *r : call.results) EXPECT_EQ(r, nullptr);
    EXPECT_EQ(call.outstandingBlocks, 0);
    // The log is searched as well as the count of outstanding blocks, since scratch taken and then
    // released by the error would leave that count at 0.
    for (const standinCall &c : call.log) EXPECT_FALSE(c.op == opMalloc || c.op == opCalloc);
  }
  destroyArguments({U, good, bad});
}

INSTANTIATE_TEST_SUITE_P(Table, EssestCalibration, ::testing::ValuesIn(badCalibrations));

// Four distinct correspondences, each repeated five times.
std::vector<double> fourDistinct() {
  std::vector<double> U = makeScene({20, 0, 0, 0, 2}).U;
  // Column i becomes a copy of column i % 4: column 4 repeats column 0 and column 19 repeats
  // column 3. The sources are columns 0 to 3, which the loop never writes, so the order of copying
  // does not matter.
  for (size_t i = 4; i < 20; ++i) std::copy(&U[6 * (i % 4)], &U[6 * (i % 4) + 6], &U[6 * i]);
  return U;
}

// Errors that only the data decides, after the estimator has run.
const DataError dataErrors[] = {
    {"all points equal", std::vector<double>(6 * 20, 3.0), "noModel", "No model has 5 inliers"},
    {"four distinct points", fourDistinct(), "noModel", "No model has 5 inliers"},
    {"four finite columns", withNonFinite(makeScene({20, 0, 0, 0, 1}).U, 4), "tooFew",
     "At least 5 correspondences with finite coordinates"},
};

class EssestData : public ::testing::TestWithParam<DataError> {};

// Runs one row of dataErrors. The arguments themselves are valid, so the call gets as far as
// taking its two blocks of scratch, and expectDataError checks that both are given back.
TEST_P(EssestData, RaisesItsErrorAndLeavesNothing) {
  const mxArray *K = doubleArgument(3, 3, kCamera);
  expectDataError("essest", GetParam(), {K}, 2);
  // expectDataError destroys only the U it makes; K stays with this test.
  destroyArguments({K});
}

INSTANTIATE_TEST_SUITE_P(Table, EssestData, ::testing::ValuesIn(dataErrors));

}  // namespace
