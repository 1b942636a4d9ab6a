// Invalid calls of every deliverable: each raises a host error that names what is wrong,
// before any argument's data is fetched and before a result exists. Every argument's data
// ends at an inaccessible page, so a read past it would crash the test.
#include <gtest/gtest.h>

#include "hostcall.h"

namespace {

struct InvalidCall {
  const char *deliverable;
  std::vector<ArgumentShape> args;
  const char *message;  // a part of the expected message
};

void PrintTo(const InvalidCall &c, std::ostream *os) {
  *os << c.deliverable << "(";
  for (const ArgumentShape &a : c.args) *os << " " << a;
  *os << " ) -> " << c.message;
}

const ArgumentShape M3x3{standinDouble, 3, 3}, U6x4{standinDouble, 6, 4};

const InvalidCall invalidCalls[] = {
    {"kronrows", {}, "One argument is needed"},
    {"kronrows", {{standinSingle, 6, 4}}, "U must be a full double matrix"},
    {"kronrows", {{standinInt32, 6, 4}}, "U must be a full double matrix"},
    {"kronrows", {{standinLogical, 6, 4}}, "U must be a full double matrix"},
    {"kronrows", {{standinChar, 6, 4}}, "U must be a full double matrix"},
    {"kronrows", {{standinCell, 6, 4}}, "U must be a full double matrix"},
    {"kronrows", {{standinStruct, 1, 1}}, "U must be a full double matrix"},
    {"kronrows", {{standinDouble, 6, 4, false, true}}, "U must be a full double matrix"},
    {"kronrows", {{standinDouble, 5, 4}}, "U must have 6 rows"},
    {"kronrows", {{standinDouble, 7, 4}}, "U must have 6 rows"},

    {"pencildet", {}, "Two arguments are needed"},
    {"pencildet", {M3x3}, "Two arguments are needed"},
    {"pencildet", {{standinSingle, 3, 3}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinInt32, 3, 3}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinLogical, 3, 3}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinChar, 3, 3}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinCell, 3, 3}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinStruct, 1, 1}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinDouble, 3, 3, false, true}, M3x3}, "A must be a full double matrix"},
    {"pencildet", {{standinDouble, 2, 4}, M3x3}, "A must have at least nine elements"},
    {"pencildet", {M3x3, {standinSingle, 3, 3}}, "B must be a full double matrix"},
    {"pencildet", {M3x3, {standinCell, 3, 3}}, "B must be a full double matrix"},
    {"pencildet", {M3x3, {standinDouble, 3, 3, false, true}}, "B must be a full double matrix"},
    {"pencildet", {M3x3, {standinDouble, 8, 1}}, "B must have at least nine elements"},
    {"pencildet", {M3x3, {standinDouble, 0, 0}}, "B must have at least nine elements"},

    {"cubsolve", {}, "One argument is needed"},
    {"cubsolve", {{standinSingle, 1, 4}}, "p must be a full double array"},
    {"cubsolve", {{standinInt32, 1, 4}}, "p must be a full double array"},
    {"cubsolve", {{standinLogical, 1, 4}}, "p must be a full double array"},
    {"cubsolve", {{standinChar, 1, 4}}, "p must be a full double array"},
    {"cubsolve", {{standinCell, 1, 4}}, "p must be a full double array"},
    {"cubsolve", {{standinStruct, 1, 1}}, "p must be a full double array"},
    {"cubsolve", {{standinDouble, 1, 4, false, true}}, "p must be a full double array"},
    {"cubsolve", {{standinDouble, 1, 3}}, "p must have at least four elements"},
    {"cubsolve", {{standinDouble, 0, 4}}, "p must have at least four elements"},

    {"epierr", {}, "Two arguments are needed"},
    {"epierr", {M3x3}, "Two arguments are needed"},
    {"epierr", {{standinSingle, 3, 3}, U6x4}, "F must be a full double matrix"},
    {"epierr", {{standinLogical, 3, 3}, U6x4}, "F must be a full double matrix"},
    {"epierr", {{standinCell, 3, 3}, U6x4}, "F must be a full double matrix"},
    {"epierr", {{standinDouble, 3, 3, false, true}, U6x4}, "F must be a full double matrix"},
    {"epierr", {{standinDouble, 1, 8}, U6x4}, "F must have at least nine elements"},
    {"epierr", {M3x3, {standinSingle, 6, 4}}, "U must be a full double matrix"},
    {"epierr", {M3x3, {standinInt32, 6, 4}}, "U must be a full double matrix"},
    {"epierr", {M3x3, {standinChar, 6, 4}}, "U must be a full double matrix"},
    {"epierr", {M3x3, {standinStruct, 1, 1}}, "U must be a full double matrix"},
    {"epierr", {M3x3, {standinDouble, 6, 4, false, true}}, "U must be a full double matrix"},
    {"epierr", {M3x3, {standinDouble, 5, 4}}, "U must have 6 rows"},
    {"epierr", {M3x3, {standinDouble, 7, 4}}, "U must have 6 rows"},
    {"epierr", {M3x3, {standinDouble, 0, 0}}, "U must have 6 rows"},
};

class InvalidCalls : public ::testing::TestWithParam<InvalidCall> {};

TEST_P(InvalidCalls, RaiseAnErrorWithoutReadingTheData) {
  const InvalidCall &c = GetParam();
  mexFunctionType fn = loadDeliverable(c.deliverable);
  ASSERT_NE(fn, nullptr);
  std::vector<const mxArray *> args = makeArguments(c.args, 5);
  HostCall call = callDeliverable(fn, 1, args);
  EXPECT_TRUE(call.raisedError);
  EXPECT_NE(call.message.find(c.message), std::string::npos) << call.message;
  EXPECT_EQ(call.result, nullptr);
  for (const standinCall &op : call.log) {
    EXPECT_NE(op.op, opCreateDoubleMatrix);
    EXPECT_NE(op.op, opGetPr);
    EXPECT_NE(op.op, opGetData);
  }
  destroyArguments(args);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidCalls, ::testing::ValuesIn(invalidCalls));

}  // namespace
