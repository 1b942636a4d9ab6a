// Valid calls of every deliverable through the stand-in host: the host calls made, in
// order; the one result; arguments left as they were; only real parts read.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "cubicrealroots.h"
#include "designrows.h"
#include "hostcall.h"
#include "pencilcoefficients.h"
#include "sampsonerrors.h"

namespace {

// Runs a table of valid calls through four deliverables and compares what comes back with the
// kernel functions called directly on the same argument data. A ValidCall row names the
// deliverable, the argument shapes, the expected host calls and the result's shape. The ValidCalls
// fixture builds the arguments, copies their data and computes the expected result before a test
// makes its first call, so a call cannot influence what it is compared with. The tests own the
// results they receive and destroy them, while TearDown destroys the arguments. The last test
// reuses the same rows without the fixture and mixes calls to the deliverables.
constexpr int kResult = -1;  // the result, in place of an argument index
struct HostOp {
  standinOp op;
  int target;  // argument index, or kResult
};

using Kernel = std::vector<double> (*)(const std::vector<std::vector<double>> &args);

// One row of the table. args may hold more arguments than hostCalls mentions; since the log must
// match hostCalls exactly, such extra arguments must not be touched by any logged host call.
struct ValidCall {
  const char *deliverable;
  std::vector<ArgumentShape> args;
  std::vector<HostOp> hostCalls;
  int resultRows, resultColumns;  // resultRows < 0: as many as the kernel gives
  Kernel kernel;                  // the expected result from the arguments' data
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter in its
// output; the shapes tell apart rows that share a deliverable.
void PrintTo(const ValidCall &c, std::ostream *os) {
  *os << c.deliverable;
  for (const ArgumentShape &a : c.args) *os << " (" << a << ")";
}

const ArgumentShape kU6x5{standinDouble, 6, 5}, kU6x0{standinDouble, 6, 0};
const ArgumentShape kM3x3{standinDouble, 3, 3}, kV9x1{standinDouble, 9, 1},
    kV1x9{standinDouble, 1, 9};
const ArgumentShape kM4x4{standinDouble, 4, 4};

// N comes from the element count, as the data arrives flattened: a 6x5 argument has 30 values, so
// N is 5 and D holds 45, the 5x9 result. A 6x0 argument gives N = 0 and an empty D.
std::vector<double> kronrowsKernel(const std::vector<std::vector<double>> &args) {
  int N = static_cast<int>(args[0].size() / 6);
  std::vector<double> D(9 * N);
  designRows(args[0].data(), N, D.data());
  return D;
}

std::vector<double> pencildetKernel(const std::vector<std::vector<double>> &args) {
  std::vector<double> c(4);
  pencilCoefficients(args[0].data(), args[1].data(), c.data());
  return c;
}

// Only the first n entries of roots are returned, so the vector's length carries the root count to
// SetUp, which takes the row count from it.
std::vector<double> cubsolveKernel(const std::vector<std::vector<double>> &args) {
  double roots[3];
  int n = cubicRealRoots(args[0].data(), roots);
  return std::vector<double>(roots, roots + n);
}

// The column count comes from the second argument, not the first: 30 values there give five
// errors.
std::vector<double> epierrKernel(const std::vector<std::vector<double>> &args) {
  int N = static_cast<int>(args[1].size() / 6);
  std::vector<double> err(N);
  sampsonErrors(args[0].data(), args[1].data(), N, err.data());
  return err;
}

// The same list serves the 6x5 and the 6x0 row, so an empty input must go through the same calls,
// with no shortcut before the creation.
const std::vector<HostOp> kKronrowsCalls = {{opIsDouble, 0},     {opIsSparse, 0},
                                            {opGetM, 0},         {opGetPr, 0},
                                            {opGetN, 0},         {opCreateDoubleMatrix, kResult},
                                            {opGetData, kResult}};
const std::vector<HostOp> kPencildetCalls = {
    {opIsDouble, 0},   {opIsSparse, 0}, {opGetNumberOfElements, 0},
    {opIsDouble, 1},   {opIsSparse, 1}, {opGetNumberOfElements, 1},
    {opGetPr, 0},      {opGetPr, 1},    {opCreateDoubleMatrix, kResult},
    {opGetPr, kResult}};
const std::vector<HostOp> kCubsolveCalls = {{opIsDouble, 0},
                                            {opIsSparse, 0},
                                            {opGetNumberOfElements, 0},
                                            {opGetPr, 0},
                                            {opCreateDoubleMatrix, kResult},
                                            {opGetPr, kResult}};
// The first argument is queried for its element count and the second for its row count. The first
// can therefore be 3x3, 9x1 or even 4x4 in the table, while the second keeps six rows.
const std::vector<HostOp> kEpierrCalls = {{opIsDouble, 0},
                                          {opIsSparse, 0},
                                          {opGetNumberOfElements, 0},
                                          {opIsDouble, 1},
                                          {opIsSparse, 1},
                                          {opGetM, 1},
                                          {opGetPr, 0},
                                          {opGetPr, 1},
                                          {opGetN, 1},
                                          {opCreateDoubleMatrix, kResult},
                                          {opGetData, kResult}};

// The rows cover plain shapes, empty inputs, vectors in place of matrices, and larger or surplus
// arguments. In the third pencildet row, for example, the 4x4 and the first 3x3 are queried, and
// the last 3x3 never appears in the expected calls.
const ValidCall kValidCalls[] = {
    {"kronrows", {kU6x5}, kKronrowsCalls, 5, 9, kronrowsKernel},
    {"kronrows", {kU6x0}, kKronrowsCalls, 0, 9, kronrowsKernel},
    {"pencildet", {kM3x3, kM3x3}, kPencildetCalls, 4, 1, pencildetKernel},
    {"pencildet", {kV9x1, kV1x9}, kPencildetCalls, 4, 1, pencildetKernel},
    {"pencildet", {kM4x4, kM3x3, kM3x3}, kPencildetCalls, 4, 1, pencildetKernel},
    {"cubsolve", {{standinDouble, 1, 4}}, kCubsolveCalls, -1, 1, cubsolveKernel},
    {"cubsolve", {{standinDouble, 4, 1}}, kCubsolveCalls, -1, 1, cubsolveKernel},
    {"cubsolve", {{standinDouble, 2, 3}, kM3x3}, kCubsolveCalls, -1, 1, cubsolveKernel},
    {"epierr", {kM3x3, kU6x5}, kEpierrCalls, 1, 5, epierrKernel},
    {"epierr", {kV9x1, kU6x0}, kEpierrCalls, 1, 0, epierrKernel},
    {"epierr", {kM4x4, kU6x5, kM3x3}, kEpierrCalls, 1, 5, epierrKernel},
};

class ValidCalls : public ::testing::TestWithParam<ValidCall> {
 protected:
  void SetUp() override {
    fn = loadDeliverable(GetParam().deliverable);
    ASSERT_NE(fn, nullptr);
    args = makeArguments(GetParam().args, 11);
    for (const mxArray *a : args) before.push_back(dataOf(a));
    expected = GetParam().kernel(before);
    // A negative resultRows defers to the kernel: if cubsolveKernel returns one root, rows becomes
    // 1 and the result must be 1x1.
    rows = GetParam().resultRows >= 0 ? GetParam().resultRows : static_cast<int>(expected.size());
  }
  void TearDown() override { destroyArguments(args); }

  void expectShape(const HostCall &call) {
    ASSERT_FALSE(call.raisedError) << call.message;
    ASSERT_NE(call.result, nullptr);
    EXPECT_EQ(mxGetM(call.result), static_cast<mwSize>(rows));
    EXPECT_EQ(mxGetN(call.result), static_cast<mwSize>(GetParam().resultColumns));
  }

  // The second call returns the first one's shape and bits; both results are freed.
  void expectSameResult(const HostCall &first, const HostCall &second) {
    expectShape(first);
    expectShape(second);
    // A failed ASSERT in expectShape leaves only that helper, so without this check the code below
    // would go on to read a result that may be null.
    if (HasFatalFailure()) return;
    EXPECT_TRUE(sameBits(dataOf(first.result), dataOf(second.result)));
    standinDestroy(first.result);
    standinDestroy(second.result);
  }

  mexFunctionType fn = nullptr;
  std::vector<const mxArray *> args;
  std::vector<std::vector<double>> before;
  std::vector<double> expected;  // the kernel's result
  int rows = 0;
};

TEST_P(ValidCalls, MakesTheHostCallsInOrderAndReturnsTheKernelResult) {
  HostCall call = callDeliverable(fn, 1, args);
  expectShape(call);
  const std::vector<HostOp> &hostCalls = GetParam().hostCalls;
  // The sizes must agree before the loop, which indexes both sequences with i.
  ASSERT_EQ(call.log.size(), hostCalls.size());
  for (size_t i = 0; i < hostCalls.size(); ++i) {
    EXPECT_EQ(call.log[i].op, hostCalls[i].op) << "call " << i;
    // For kResult the logged array must be the very one the call returned, so the matrix that was
    // created and filled is also the one handed back.
    const mxArray *target =
        hostCalls[i].target == kResult ? call.result : args[hostCalls[i].target];
    EXPECT_EQ(call.log[i].array, target) << "call " << i;
    if (hostCalls[i].op == opCreateDoubleMatrix) {
      // The creation itself must ask for the final size. For cubsolve this means the number of
      // roots has to be known before the matrix is made.
      EXPECT_EQ(call.log[i].rows, static_cast<mwSize>(rows));
      EXPECT_EQ(call.log[i].columns, static_cast<mwSize>(GetParam().resultColumns));
      EXPECT_EQ(call.log[i].complexity, mxREAL);
    }
  }
  std::vector<double> got = dataOf(call.result);
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_TRUE(sameBits(got, expected));
  standinDestroy(call.result);
}

TEST_P(ValidCalls, StoresTheResultWhenNoOutputIsAskedFor) {
  HostCall call = callDeliverable(fn, 0, args);
  expectShape(call);
  standinDestroy(call.result);
}

// The arguments' data is read-only: a write would fault. Their values are compared too.
TEST_P(ValidCalls, LeavesTheArgumentsUnchanged) {
  HostCall call = callDeliverable(fn, 1, args);
  expectShape(call);
  for (size_t a = 0; a < before.size(); ++a) {
    std::vector<double> after = dataOf(args[a]);
    EXPECT_TRUE(sameBits(after, before[a]));
  }
  standinDestroy(call.result);
}

TEST_P(ValidCalls, ReadsOnlyTheRealPartsOfComplexArguments) {
  std::vector<ArgumentShape> complexShapes = GetParam().args;
  for (ArgumentShape &s : complexShapes) s.complex = true;
  // Seed 11 is the one SetUp uses, because the comparison needs both sets of arguments to have the
  // same real parts.
  std::vector<const mxArray *> complexArgs = makeArguments(complexShapes, 11);
  expectSameResult(callDeliverable(fn, 1, args), callDeliverable(fn, 1, complexArgs));
  destroyArguments(complexArgs);
}

TEST_P(ValidCalls, RaisesAnErrorWhenTheHostCannotCreateTheResult) {
  // Armed after SetUp has built the arguments, so that the failure falls on the creation of the
  // result.
  standinFailNextCreate();
  HostCall call = callDeliverable(fn, 1, args);
  expectRaised(call, GetParam().deliverable, "memory");
  EXPECT_NE(call.message.find("Out of memory"), std::string::npos) << call.message;
  EXPECT_EQ(call.result, nullptr);
  // Guards the subtraction below, which would wrap around on a shorter log. The creation must be
  // next to last, so exactly one logged call follows the failure.
  ASSERT_GE(call.log.size(), 2u);
  EXPECT_EQ(call.log[call.log.size() - 2].op, opCreateDoubleMatrix);
}

TEST_P(ValidCalls, GivesTheSameBitsWhenCalledAgain) {
  // Kept in a variable so that the first call has finished before the second starts; two calls
  // written as arguments of one function could run in either order.
  HostCall first = callDeliverable(fn, 1, args);
  expectSameResult(first, callDeliverable(fn, 1, args));
}

INSTANTIATE_TEST_SUITE_P(Table, ValidCalls, ::testing::ValuesIn(kValidCalls));

// No call leaves anything behind that changes another: calls of all the functions in a
// random order give each the result it gives alone.
TEST(Statelessness, InterleavedCallsChangeNoResult) {
  struct Prepared {
    mexFunctionType fn;
    std::vector<const mxArray *> args;
    std::vector<double> expected;
  };
  std::vector<Prepared> calls;
  unsigned seed = 100;
  for (const ValidCall &c : kValidCalls) {
    // Each row gets its own seed, 100 to 110 for the eleven rows, so rows of equal shape need not
    // share data.
    Prepared p{loadDeliverable(c.deliverable), makeArguments(c.args, seed++), {}};
    std::vector<std::vector<double>> data;
    for (const mxArray *a : p.args) data.push_back(dataOf(a));
    p.expected = c.kernel(data);
    // The copy shares the array pointers with p, whose end frees none of them; the loop at the end
    // of the test destroys them once.
    calls.push_back(p);
  }
  // The fixed seed repeats the same order of calls on every run, so a failure can be reproduced.
  std::mt19937 rng(1);
  for (int k = 0; k < 500; ++k) {
    Prepared &p = calls[rng() % calls.size()];
    HostCall call = callDeliverable(p.fn, 1, p.args);
    ASSERT_FALSE(call.raisedError) << call.message;
    std::vector<double> got = dataOf(call.result);
    ASSERT_EQ(got.size(), p.expected.size());
    ASSERT_TRUE(sameBits(got, p.expected));
    standinDestroy(call.result);
  }
  for (Prepared &p : calls) destroyArguments(p.args);
}

}  // namespace
