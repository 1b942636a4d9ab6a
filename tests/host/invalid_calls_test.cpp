// Invalid calls of every deliverable, in one table: each raises the host error that names
// what is wrong (on hosts with error identifiers, under epipolar:<function>:<what>), before a
// result exists, leaving no scratch behind, and before any argument's data is fetched but
// that of option values, which must be read to be judged. Every argument's data ends at an
// inaccessible page, so a read past it would crash the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hostcall.h"

namespace {

// A name-value option after the shaped arguments: its name as text, then its value, a 1-by-n
// double row (a scalar when n is 1), or none at all when `value` is empty.
struct Option {
  // Passed as a char argument letter for letter, so the misspelt 'Treshold', the lower-case
  // 'threshold' and the 36-character name reach the gateway as written.
  const char *name;
  // The length sets the columns of the value argument: {0} makes a 1-by-1 zero, and {1, 2} a
  // 1-by-2 row, which is no scalar. With {} the name stands alone, which leaves an odd number of
  // arguments after the matrices and so calls for the optionPairs error.
  std::vector<double> value;
};

// One row of the table, filled by position. A row that sets nlhs therefore has to spell out the
// options before it, as the "outputs" rows do with {} and then 4.
struct InvalidCall {
  // Used twice: to find the library, and as the middle part of the expected identifier, which
  // matches because callDeliverable gives the host the name the library was loaded by.
  const char *deliverable;
  // Leading arguments in call order. A scalar that sits where an option name belongs is listed
  // here too, since Option can only make names that are text.
  std::vector<ArgumentShape> args;
  const char *what;     // the last part of the error identifier
  // Searched for anywhere in the message, so a row can stop short of wording it does not want to
  // fix, as "Threshold must be a positive" does.
  const char *message;  // a part of the expected message
  std::vector<Option> options = {};
  // The rows that pass 4 ask for one output too many with arguments that are otherwise valid, so
  // no other error is due.
  int nlhs = 3;  // every slot fundest, homest and relpose fill; the others raise theirs alike
};

// GoogleTest finds this overload through the parameter's type and uses it to describe a failing
// row; without it the struct would be shown as raw bytes. A homest row with a lone option name
// reads: homest( 6x60 double 'Threshold' (0 values) ) -> optionPairs: name-value pairs.
void PrintTo(const InvalidCall &c, std::ostream *os) {
  *os << c.deliverable << "(";
  // Uses the ArgumentShape operator from hostcall.cpp, so a sparse or complex argument is
  // recognisable in the failure text.
  for (const ArgumentShape &a : c.args) *os << " " << a;
  // Prints how many values there are and not the values themselves, so two rows that differ only
  // in an option's value, such as Confidence 0 and 1, look alike here and are told apart by their
  // index.
  for (const Option &o : c.options) *os << " '" << o.name << "' (" << o.value.size() << " values)";
  *os << " ) -> " << c.what << ": " << c.message;
}

// Four columns are enough for relpose and triangulate, which ask for at least one correspondence,
// but one too few for essest, so kU6x4 is valid input in some rows and the fault itself in others.
// A kM3x3 placed after a bad calibration matrix changes the expected name: essest reports a lone
// 3-by-2 matrix as K, but a 3-by-4 one followed by kM3x3 as K1.
const ArgumentShape kM3x3{standinDouble, 3, 3}, kU6x4{standinDouble, 6, 4};
// Sixty columns clear the minimum of 5 or 8 correspondences that homest, essest and fundest ask
// for, so a row about K or an option is not answered with tooFew first. Two S1x1 after the
// matrices form a complete pair whose name is not text, which separates optionName from
// optionPairs.
const ArgumentShape U6x60{standinDouble, 6, 60}, S1x1{standinDouble, 1, 1};
// These shapes must stay above the table: objects in one source file are initialised in the order
// of their definitions, and the rows copy them.
const ArgumentShape kP3x4{standinDouble, 3, 4};

// Some rows break two rules and so fix the order of the checks. A 1-by-1 struct for U also has the
// wrong number of rows, yet "class" is expected, so class is judged before shape; a 0-by-0 U for
// triangulate expects "rows", so rows come before the count of correspondences. Many sizes sit
// right beside a limit: 5 and 7 rows around 6, 2-by-4 with eight elements where nine are needed,
// seven correspondences where fundest needs 8. The last Seed, 4294967296, is 2 to the 32nd, one
// more than 32 bits can hold, and follows a valid Seed, so a repeated option must be judged again.
const InvalidCall kInvalidCalls[] = {
    {"kronrows", {}, "arguments", "One argument is needed"},
    {"kronrows", {{standinSingle, 6, 4}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinInt32, 6, 4}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinLogical, 6, 4}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinChar, 6, 4}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinCell, 6, 4}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinStruct, 1, 1}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinDouble, 6, 4, false, true}}, "class", "U must be a full double matrix"},
    {"kronrows", {{standinDouble, 5, 4}}, "rows", "U must have 6 rows"},
    {"kronrows", {{standinDouble, 7, 4}}, "rows", "U must have 6 rows"},

    {"pencildet", {}, "arguments", "Two arguments are needed"},
    {"pencildet", {kM3x3}, "arguments", "Two arguments are needed"},
    {"pencildet", {{standinSingle, 3, 3}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet", {{standinInt32, 3, 3}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet", {{standinLogical, 3, 3}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet", {{standinChar, 3, 3}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet", {{standinCell, 3, 3}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet", {{standinStruct, 1, 1}, kM3x3}, "class", "A must be a full double matrix"},
    {"pencildet",
     {{standinDouble, 3, 3, false, true}, kM3x3},
     "class",
     "A must be a full double matrix"},
    {"pencildet", {{standinDouble, 2, 4}, kM3x3}, "elements", "A must have at least nine elements"},
    {"pencildet", {kM3x3, {standinSingle, 3, 3}}, "class", "B must be a full double matrix"},
    {"pencildet", {kM3x3, {standinCell, 3, 3}}, "class", "B must be a full double matrix"},
    {"pencildet",
     {kM3x3, {standinDouble, 3, 3, false, true}},
     "class",
     "B must be a full double matrix"},
    {"pencildet", {kM3x3, {standinDouble, 8, 1}}, "elements", "B must have at least nine elements"},
    {"pencildet", {kM3x3, {standinDouble, 0, 0}}, "elements", "B must have at least nine elements"},

    {"cubsolve", {}, "arguments", "One argument is needed"},
    {"cubsolve", {{standinSingle, 1, 4}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinInt32, 1, 4}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinLogical, 1, 4}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinChar, 1, 4}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinCell, 1, 4}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinStruct, 1, 1}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinDouble, 1, 4, false, true}}, "class", "p must be a full double array"},
    {"cubsolve", {{standinDouble, 1, 3}}, "elements", "p must have at least four elements"},
    {"cubsolve", {{standinDouble, 0, 4}}, "elements", "p must have at least four elements"},

    {"epierr", {}, "arguments", "Two arguments are needed"},
    {"epierr", {kM3x3}, "arguments", "Two arguments are needed"},
    {"epierr", {{standinSingle, 3, 3}, kU6x4}, "class", "F must be a full double matrix"},
    {"epierr", {{standinLogical, 3, 3}, kU6x4}, "class", "F must be a full double matrix"},
    {"epierr", {{standinCell, 3, 3}, kU6x4}, "class", "F must be a full double matrix"},
    {"epierr",
     {{standinDouble, 3, 3, false, true}, kU6x4},
     "class",
     "F must be a full double matrix"},
    {"epierr", {{standinDouble, 1, 8}, kU6x4}, "elements", "F must have at least nine elements"},
    {"epierr", {kM3x3, {standinSingle, 6, 4}}, "class", "U must be a full double matrix"},
    {"epierr", {kM3x3, {standinInt32, 6, 4}}, "class", "U must be a full double matrix"},
    {"epierr", {kM3x3, {standinChar, 6, 4}}, "class", "U must be a full double matrix"},
    {"epierr", {kM3x3, {standinStruct, 1, 1}}, "class", "U must be a full double matrix"},
    {"epierr",
     {kM3x3, {standinDouble, 6, 4, false, true}},
     "class",
     "U must be a full double matrix"},
    {"epierr", {kM3x3, {standinDouble, 5, 4}}, "rows", "U must have 6 rows"},
    {"epierr", {kM3x3, {standinDouble, 7, 4}}, "rows", "U must have 6 rows"},
    {"epierr", {kM3x3, {standinDouble, 0, 0}}, "rows", "U must have 6 rows"},

    {"homest", {}, "arguments", "At least one argument is needed"},
    {"homest", {U6x60}, "outputs", "At most three outputs", {}, 4},
    {"homest", {{standinSingle, 6, 60}}, "class", "U must be a full double matrix"},
    {"homest", {{standinLogical, 6, 60}}, "class", "U must be a full double matrix"},
    {"homest", {{standinDouble, 6, 60, false, true}}, "class", "U must be a full double matrix"},
    {"homest", {{standinDouble, 5, 60}}, "rows", "U must have 6 rows"},
    {"homest", {{standinDouble, 6, 3}}, "tooFew", "At least 5 correspondences are needed, got 3"},
    {"homest", {{standinDouble, 6, 0}}, "tooFew", "At least 5 correspondences are needed, got 0"},
    {"homest", {U6x60}, "optionPairs", "name-value pairs", {{"Threshold", {}}}},
    {"homest", {U6x60, S1x1, S1x1}, "optionName", "Option names must be text"},
    {"homest", {U6x60}, "optionName", "Unknown option 'Treshold'", {{"Treshold", {1}}}},
    {"homest", {U6x60}, "optionValue", "Threshold must be a positive", {{"Threshold", {0}}}},
    {"homest",
     {U6x60},
     "optionValue",
     "Confidence must be a scalar between 0 and 1",
     {{"Confidence", {1}}}},
    {"homest", {U6x60}, "optionValue", "MaxSamples must be a whole number", {{"MaxSamples", {0}}}},
    {"homest", {U6x60}, "optionValue", "Seed must be a whole number", {{"Seed", {0.5}}}},

    {"essest", {}, "arguments", "At least two arguments are needed"},
    {"essest", {U6x60}, "arguments", "At least two arguments are needed"},
    {"essest", {U6x60, kM3x3}, "outputs", "At most three outputs", {}, 4},
    {"essest", {{standinSingle, 6, 60}, kM3x3}, "class", "U must be a full double matrix"},
    {"essest", {{standinDouble, 5, 60}, kM3x3}, "rows", "U must have 6 rows"},
    {"essest", {U6x60, {standinSingle, 3, 3}}, "class", "K must be a real full double"},
    {"essest", {U6x60, {standinLogical, 3, 3}}, "class", "K must be a real full double"},
    {"essest", {U6x60, {standinCell, 3, 3}}, "class", "K must be a real full double"},
    {"essest", {U6x60, {standinDouble, 3, 3, true}}, "class", "K must be a real full double"},
    {"essest",
     {U6x60, {standinDouble, 3, 3, false, true}},
     "class",
     "K must be a real full double"},
    {"essest", {U6x60, {standinDouble, 3, 2}}, "size", "K must be 3-by-3"},
    {"essest", {U6x60, {standinDouble, 9, 1}}, "size", "K must be 3-by-3"},
    {"essest", {U6x60, {standinDouble, 3, 4}, kM3x3}, "size", "K1 must be 3-by-3"},
    {"essest", {U6x60, kM3x3, {standinInt32, 3, 3}}, "class", "K2 must be a real full double"},
    {"essest", {U6x60, kM3x3, {standinDouble, 4, 4}}, "size", "K2 must be 3-by-3"},
    {"essest", {U6x60, kM3x3, {standinStruct, 1, 1}}, "class", "K2 must be a real full double"},
    {"essest", {kU6x4, kM3x3}, "tooFew", "At least 5 correspondences are needed, got 4"},
    {"essest", {kU6x4, kM3x3, kM3x3}, "tooFew", "At least 5 correspondences are needed, got 4"},
    {"essest", {U6x60, kM3x3}, "optionPairs", "name-value pairs", {{"Threshold", {}}}},
    {"essest", {U6x60, kM3x3, kM3x3}, "optionPairs", "name-value pairs", {{"Seed", {}}}},
    {"essest", {U6x60, kM3x3, kM3x3, S1x1, S1x1}, "optionName", "Option names must be text"},
    {"essest", {U6x60, kM3x3}, "optionName", "Unknown option 'Treshold'", {{"Treshold", {1}}}},
    {"essest", {U6x60, kM3x3}, "optionValue", "Threshold must be a positive", {{"Threshold", {0}}}},
    {"essest",
     {U6x60, kM3x3, kM3x3},
     "optionValue",
     "Confidence must be a scalar between 0 and 1",
     {{"Confidence", {1}}}},
    {"essest",
     {U6x60, kM3x3},
     "optionValue",
     "MaxSamples must be a whole number",
     {{"MaxSamples", {0}}}},
    {"essest", {U6x60, kM3x3}, "optionValue", "Seed must be a whole number", {{"Seed", {0.5}}}},

    {"fundest", {}, "arguments", "At least one argument is needed"},
    {"fundest", {U6x60}, "outputs", "At most three outputs", {}, 4},
    {"fundest", {{standinSingle, 6, 60}}, "class", "U must be a full double matrix"},
    {"fundest", {{standinDouble, 6, 60, false, true}}, "class", "U must be a full double matrix"},
    {"fundest", {{standinDouble, 5, 60}}, "rows", "U must have 6 rows"},
    {"fundest", {{standinDouble, 6, 7}}, "tooFew", "At least 8 correspondences are needed, got 7"},
    {"fundest", {{standinDouble, 6, 0}}, "tooFew", "At least 8 correspondences are needed, got 0"},
    {"fundest", {U6x60}, "optionPairs", "name-value pairs", {{"Threshold", {}}}},
    {"fundest", {U6x60, S1x1, S1x1}, "optionName", "Option names must be text"},
    {"fundest", {U6x60}, "optionName", "Unknown option 'Treshold'", {{"Treshold", {1}}}},
    {"fundest",
     {U6x60},
     "optionName",
     "Unknown option",
     {{"ThresholdThresholdThresholdThreshold", {1}}}},
    {"fundest", {U6x60}, "optionValue", "Threshold must be a positive", {{"Threshold", {NAN}}}},
    {"fundest", {U6x60}, "optionValue", "Threshold must be a positive", {{"threshold", {-1}}}},
    {"fundest", {U6x60}, "optionValue", "Threshold must be a positive", {{"Threshold", {1, 2}}}},
    {"fundest",
     {U6x60},
     "optionValue",
     "Confidence must be a scalar between 0 and 1",
     {{"Confidence", {1}}}},
    {"fundest",
     {U6x60},
     "optionValue",
     "Confidence must be a scalar between 0 and 1",
     {{"Confidence", {0}}}},
    {"fundest",
     {U6x60},
     "optionValue",
     "MaxSamples must be a whole number",
     {{"MaxSamples", {2.5}}}},
    {"fundest", {U6x60}, "optionValue", "MaxSamples must be a whole number", {{"MaxSamples", {0}}}},
    {"fundest", {U6x60}, "optionValue", "Seed must be a whole number", {{"Seed", {-1}}}},
    {"fundest",
     {U6x60},
     "optionValue",
     "Seed must be a whole number",
     {{"Seed", {1}}, {"Seed", {4294967296.0}}}},

    {"relpose", {}, "arguments", "Three or four arguments are needed"},
    {"relpose", {kM3x3, kU6x4}, "arguments", "Three or four arguments are needed"},
    {"relpose", {kM3x3, kU6x4, kM3x3, kM3x3, kM3x3}, "arguments", "Three or four arguments"},
    {"relpose", {kM3x3, kU6x4, kM3x3}, "outputs", "At most three outputs", {}, 4},
    {"relpose", {{standinSingle, 3, 3}, kU6x4, kM3x3}, "class", "E must be a real full double"},
    {"relpose", {{standinLogical, 3, 3}, kU6x4, kM3x3}, "class", "E must be a real full double"},
    {"relpose", {{standinCell, 3, 3}, kU6x4, kM3x3}, "class", "E must be a real full double"},
    {"relpose",
     {{standinDouble, 3, 3, false, true}, kU6x4, kM3x3},
     "class",
     "E must be a real full double"},
    {"relpose",
     {{standinDouble, 3, 3, true}, kU6x4, kM3x3},
     "class",
     "E must be a real full double"},
    {"relpose", {{standinDouble, 1, 9}, kU6x4, kM3x3}, "size", "E must be 3-by-3"},
    {"relpose", {{standinDouble, 3, 4}, kU6x4, kM3x3}, "size", "E must be 3-by-3"},
    {"relpose", {{standinDouble, 0, 0}, kU6x4, kM3x3}, "size", "E must be 3-by-3"},
    {"relpose", {kM3x3, {standinSingle, 6, 4}, kM3x3}, "class", "U must be a full double"},
    {"relpose", {kM3x3, {standinDouble, 5, 4}, kM3x3}, "rows", "U must have 6 rows"},
    {"relpose", {kM3x3, {standinDouble, 6, 0}, kM3x3}, "tooFew", "At least 1 correspondence"},
    {"relpose", {kM3x3, kU6x4, {standinInt32, 3, 3}}, "class", "K must be a real full double"},
    {"relpose",
     {kM3x3, kU6x4, {standinDouble, 3, 3, true}},
     "class",
     "K must be a real full double"},
    {"relpose", {kM3x3, kU6x4, {standinDouble, 2, 3}}, "size", "K must be 3-by-3"},
    {"relpose", {kM3x3, kU6x4, {standinDouble, 9, 1}, kM3x3}, "size", "K1 must be 3-by-3"},
    {"relpose",
     {kM3x3, kU6x4, kM3x3, {standinDouble, 3, 3, false, true}},
     "class",
     "K2 must be a real full double"},
    {"relpose", {kM3x3, kU6x4, kM3x3, {standinChar, 3, 3}}, "class", "K2 must be a real full"},
    {"relpose", {kM3x3, kU6x4, kM3x3, {standinDouble, 3, 2}}, "size", "K2 must be 3-by-3"},
    {"triangulate", {}, "arguments", "Three arguments are needed"},
    {"triangulate", {kU6x4, kP3x4}, "arguments", "Three arguments are needed"},
    {"triangulate", {kU6x4, kP3x4, kP3x4}, "outputs", "At most three outputs", {}, 4},
    {"triangulate", {{standinSingle, 6, 4}, kP3x4, kP3x4}, "class", "U must be a full double"},
    {"triangulate",
     {{standinDouble, 6, 4, false, true}, kP3x4, kP3x4},
     "class",
     "U must be a full double"},
    {"triangulate", {{standinDouble, 5, 4}, kP3x4, kP3x4}, "rows", "U must have 6 rows"},
    {"triangulate", {{standinDouble, 0, 0}, kP3x4, kP3x4}, "rows", "U must have 6 rows"},
    {"triangulate",
     {{standinDouble, 6, 0}, kP3x4, kP3x4},
     "tooFew",
     "At least one correspondence is needed"},
    {"triangulate",
     {kU6x4, {standinSingle, 3, 4}, kP3x4},
     "class",
     "P1 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, {standinLogical, 3, 4}, kP3x4},
     "class",
     "P1 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, {standinCell, 3, 4}, kP3x4},
     "class",
     "P1 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, {standinDouble, 3, 4, true}, kP3x4},
     "class",
     "P1 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, {standinDouble, 3, 4, false, true}, kP3x4},
     "class",
     "P1 must be a real full double 3-by-4"},
    {"triangulate", {kU6x4, {standinDouble, 4, 3}, kP3x4}, "size", "P1 must be 3-by-4"},
    {"triangulate", {kU6x4, {standinDouble, 3, 3}, kP3x4}, "size", "P1 must be 3-by-4"},
    {"triangulate", {kU6x4, {standinDouble, 1, 12}, kP3x4}, "size", "P1 must be 3-by-4"},
    {"triangulate",
     {kU6x4, kP3x4, {standinInt32, 3, 4}},
     "class",
     "P2 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, kP3x4, {standinDouble, 3, 4, true}},
     "class",
     "P2 must be a real full double 3-by-4"},
    {"triangulate",
     {kU6x4, kP3x4, {standinDouble, 3, 4, false, true}},
     "class",
     "P2 must be a real full double 3-by-4"},
    {"triangulate", {kU6x4, kP3x4, {standinDouble, 3, 5}}, "size", "P2 must be 3-by-4"},
    {"triangulate", {kU6x4, kP3x4, {standinDouble, 0, 0}}, "size", "P2 must be 3-by-4"},
};

// Adds nothing to the base, which supplies GetParam; it exists to give the table a suite of its
// own.
class InvalidCalls : public ::testing::TestWithParam<InvalidCall> {};

// Runs once for each row. Three things are checked: the error itself, that nothing was created or
// left allocated, and that the log shows no fetch of data outside the option values.
TEST_P(InvalidCalls, RaiseTheirErrorWithoutReadingTheData) {
  const InvalidCall &c = GetParam();
  mexFunctionType fn = loadDeliverable(c.deliverable);
  // Stops before any argument is built, so a library that fails to load leaves nothing to destroy.
  ASSERT_NE(fn, nullptr);
  // The numbers themselves should not matter, as the shaped arguments are to be refused on class,
  // shape or count; the fixed seed just makes a failing row repeat exactly.
  std::vector<const mxArray *> args = makeArguments(c.args, 5);
  // Holds the same pointers as args and owns nothing. Arguments are told apart by address, so an
  // S1x1 from the shaped list is not excused even when it sits in the position of an option value.
  std::vector<const mxArray *> values;  // the option values: their data may be read
  for (const Option &o : c.options) {
    // Names are left out of values, so fetching a name through the two logged operations tested
    // below would fail the row as well.
    args.push_back(textArgument(o.name));
    // Leaves the name as the last argument, without a partner. The rows that use this give no
    // further option, since a following name would be taken as the missing value.
    if (o.value.empty()) continue;
    // One row with as many columns as there are numbers, so {1, 2} becomes a 1-by-2 array and the
    // gateway has to refuse it as no scalar.
    args.push_back(doubleArgument(1, static_cast<int>(o.value.size()), o.value));
    values.push_back(args.back());
  }
  // callDeliverable clears the host's log once the arguments exist, so the data fetches that
  // makeArguments needs to fill them are not counted against the gateway.
  HostCall call = callDeliverable(fn, c.nlhs, args);
  // Reports through EXPECT checks and returns in any case, so the log is still examined and the
  // arguments are still destroyed when the error is not the expected one.
  expectRaisedLeavingNothing(call, c.deliverable, c.what, c.message);
  for (const standinCall &op : call.log) {
    // Asking for class or dimensions is allowed, as a gateway needs them to judge an argument;
    // what is looked for is the fetch of a data pointer, which is logged even if nothing is then
    // read through it.
    if (op.op == opGetPr || op.op == opGetData) {
      // Compares the array recorded in the log with the option values by address. In the
      // Confidence row with value 1, fetching that scalar passes, while fetching the 6-by-60 U
      // fails.
      EXPECT_NE(std::find(values.begin(), values.end(), op.array), values.end())
          << "the data of an argument that is no option value was fetched";
    }
  }
  // One pass over args also frees the option values, which are the same arrays. It comes last
  // because the checks above compare against their addresses.
  destroyArguments(args);
}

// Each row becomes a test numbered by its position from 0, so a row inserted in the middle shifts
// the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Table, InvalidCalls, ::testing::ValuesIn(kInvalidCalls));

#if MEXFRAME_ERROR_IDENTIFIERS
// The identifier names the function by the name it was called by, as the host gives it.
TEST(ErrorIdentifiers, NameTheFunctionAsTheHostCallsIt) {
  // Loading also records the name "kronrows", which is the one callDeliverable would give the
  // host.
  mexFunctionType fn = loadDeliverable("kronrows");
  ASSERT_NE(fn, nullptr);
  // Starts out null, so the check at the end can tell whether the gateway stored a result.
  mxArray *plhs[1] = {nullptr};
  // The host's function name is set by hand and the function invoked directly, because
  // callDeliverable would set it back to "kronrows" and hide a name fixed inside the gateway.
  standinSetFunctionName("kronrows_copy");
  // Calling with no arguments is enough to raise an error, the same "arguments" error as in the
  // first row of the table, and no argument array is needed for it.
  EXPECT_EQ(standinInvoke(fn, 1, plhs, 0, nullptr), 1);
  // The middle part has to be the name just set; "epipolar:kronrows:arguments" would mean that the
  // gateway does not ask the host.
  EXPECT_STREQ(standinErrorIdentifier(), "epipolar:kronrows_copy:arguments");
  EXPECT_EQ(plhs[0], nullptr);
  // The name is host state that outlives this test, so it is cleared for any later direct call of
  // standinInvoke.
  standinSetFunctionName("");
}
#endif

}  // namespace
