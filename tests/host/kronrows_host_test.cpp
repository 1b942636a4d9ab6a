#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "designrows.h"
#include "hostcall.h"

namespace {

class KronrowsHost : public ::testing::Test {
 protected:
  mexFunctionType kronrows = loadDeliverable("kronrows");
};

TEST_F(KronrowsHost, MakesTheHostCallsInOrderAndFillsTheKernelResult) {
  mxArray *U = randomArgument(6, 5, 1);
  std::vector<double> before = dataOf(U);

  HostCall call = callDeliverable(kronrows, 1, {U});

  ASSERT_FALSE(call.raisedError) << call.message;
  // The checks by index below depend on this order: entry 5 is the creation and entry 6 the fetch
  // of the new array's data.
  std::vector<standinOp> expected = {opIsDouble, opIsSparse, opGetM,        // validation
                                     opGetPr,    opGetN,     opCreateDoubleMatrix, opGetData};
  EXPECT_EQ(operations(call.log), expected);
  for (const standinCall &c : call.log)
    if (c.op != opCreateDoubleMatrix && c.op != opGetData) EXPECT_EQ(c.array, U);
  // One row of nine products for each column of U: a 6-by-5 U gives 5-by-9, the 45 values compared
  // below.
  EXPECT_EQ(call.log[5].rows, 5);
  EXPECT_EQ(call.log[5].columns, 9);
  EXPECT_EQ(call.log[5].complexity, mxREAL);
  EXPECT_EQ(call.log[5].array, call.result);
  EXPECT_EQ(call.log[6].array, call.result);

  std::vector<double> kernel(45);
  designRows(before.data(), 5, kernel.data());
  std::vector<double> got = dataOf(call.result);
  // Compared as bytes, so even a difference in the last bit or in the sign of a zero fails.
  EXPECT_EQ(0, std::memcmp(got.data(), kernel.data(), sizeof(double) * 45));
  EXPECT_EQ(0, std::memcmp(before.data(), mxGetPr(U), sizeof(double) * 30));
  standinDestroy(call.result);
  standinDestroy(U);
}

TEST_F(KronrowsHost, StoresTheResultWhenNoOutputIsAskedFor) {
  mxArray *U = randomArgument(6, 3, 2);
  // With nlhs 0 a MEX function may still set plhs[0], which MATLAB shows as ans.
  HostCall call = callDeliverable(kronrows, 0, {U});
  ASSERT_FALSE(call.raisedError) << call.message;
  ASSERT_NE(call.result, nullptr);
  EXPECT_EQ(mxGetM(call.result), 3);
  EXPECT_EQ(mxGetN(call.result), 9);
  standinDestroy(call.result);
  standinDestroy(U);
}

TEST_F(KronrowsHost, EmptyArgumentGivesZeroByNine) {
  mxArray *U = randomArgument(6, 0, 3);
  HostCall call = callDeliverable(kronrows, 1, {U});
  ASSERT_FALSE(call.raisedError) << call.message;
  EXPECT_EQ(mxGetM(call.result), 0);
  EXPECT_EQ(mxGetN(call.result), 9);
  standinDestroy(call.result);
  standinDestroy(U);
}

TEST_F(KronrowsHost, ReadsOnlyTheRealPartOfAComplexArgument) {
  mxArray *U = standinCreate(standinDouble, 6, 1, true, false, 0);
  double *re = mxGetPr(U);
  double *im = standinImag(U);
  for (int r = 0; r < 6; ++r) {
    re[r] = r + 1;
    // A NaN would spread into any product it entered and equals nothing, so the comparison of the
    // row would fail.
    im[r] = NAN;
  }
  standinProtect(U);
  HostCall call = callDeliverable(kronrows, 1, {U});
  ASSERT_FALSE(call.raisedError) << call.message;
  std::vector<double> row = dataOf(call.result);
  // The column is 1 to 6, so the row is 4, 5 and 6 in turn times (1, 2, 3).
  EXPECT_EQ(row, (std::vector<double>{4, 8, 12, 5, 10, 15, 6, 12, 18}));
  standinDestroy(call.result);
  standinDestroy(U);
}

struct InvalidCall {
  const char *what;
  standinClass cls;
  int rows, columns;
  bool sparse;
};

void PrintTo(const InvalidCall &c, std::ostream *os) { *os << c.what; }

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class KronrowsInvalid : public KronrowsHost, public ::testing::WithParamInterface<InvalidCall> {};

// Each argument's data ends at an inaccessible page: a read past it would crash the test.
TEST_P(KronrowsInvalid, RaisesAnErrorWithoutReadingTheData) {
  const InvalidCall &c = GetParam();
  mxArray *U = standinCreate(c.cls, c.rows, c.columns, false, c.sparse, 1);
  standinProtect(U);
  HostCall call = callDeliverable(kronrows, 1, {U});
  EXPECT_TRUE(call.raisedError);
  EXPECT_NE(call.message.find("U must"), std::string::npos) << call.message;
  EXPECT_EQ(call.result, nullptr);
  for (const standinCall &op : call.log) {
    EXPECT_NE(op.op, opCreateDoubleMatrix);
    EXPECT_NE(op.op, opGetPr);
  }
  standinDestroy(U);
}

INSTANTIATE_TEST_SUITE_P(
    Table, KronrowsInvalid,
    ::testing::Values(InvalidCall{"single", standinSingle, 6, 4, false},
                      InvalidCall{"int32", standinInt32, 6, 4, false},
                      InvalidCall{"logical", standinLogical, 6, 4, false},
                      InvalidCall{"char", standinChar, 6, 4, false},
                      InvalidCall{"cell", standinCell, 6, 4, false},
                      InvalidCall{"struct", standinStruct, 1, 1, false},
                      InvalidCall{"sparse", standinDouble, 6, 4, true},
                      InvalidCall{"five rows", standinDouble, 5, 4, false},
                      InvalidCall{"seven rows", standinDouble, 7, 4, false}),
    [](const auto &info) {
      std::string name = info.param.what;
      // Test names may hold letters, digits and underscores, so "five rows" becomes five_rows.
      for (char &ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(KronrowsHost, RaisesAnErrorWhenCalledWithoutArguments) {
  HostCall call = callDeliverable(kronrows, 1, {});
  EXPECT_TRUE(call.raisedError);
  EXPECT_NE(call.message.find("One argument is needed"), std::string::npos) << call.message;
  EXPECT_EQ(call.result, nullptr);
}

}  // namespace
