// Calls staged deliverables through the stand-in host, as MATLAB or Octave would.
#ifndef TESTS_HOST_HOSTCALL_H
#define TESTS_HOST_HOSTCALL_H

#include <ostream>
#include <string>
#include <vector>

#include "standin.h"

// Opens <name> in the staged toolbox folder (MEX_DIR, with the suffix MEX_SUFFIX) with dlopen,
// checks its mexVersion text and returns its mexFunction; fails the current test otherwise.
// Calls of it through callDeliverable see `name` as mexFunctionName.
mexFunctionType loadDeliverable(const std::string &name);

struct HostCall {
  bool raisedError = false;
  std::string message;
  std::string identifier;          // of the error raised; empty when it had none
  mxArray *result = nullptr;       // plhs[0] after the call
  std::vector<mxArray *> results;  // every result slot after the call, plhs[0] first
  std::vector<standinCall> log;    // every host operation made during the call
  int outstandingBlocks = 0;       // mxMalloc and mxCalloc blocks not freed after the call
};

// One call with exactly max(1, nlhs) result slots, each past-the-end access faulting.
HostCall callDeliverable(mexFunctionType fn, int nlhs, const std::vector<const mxArray *> &args);
// Destroys every result the call stored (structs with their values).
void destroyResults(const HostCall &call);
// The call ended in the gateway's host error of kind `what`: on hosts with error identifiers,
// raised by mexErrMsgIdAndTxt with the identifier epipolar:<function>:<what>; in the glnx86
// form, by mexErrMsgTxt with none.
void expectRaised(const HostCall &call, const std::string &function, const std::string &what);
// That error, its message holding `message`, with no result stored or created and no host
// block left outstanding.
void expectRaisedLeavingNothing(const HostCall &call, const std::string &function,
                                const std::string &what, const std::string &message);

// The real data of a double array.
std::vector<double> dataOf(const mxArray *array);
// The elements of a logical array; fails the current test if it is of another class.
std::vector<mxLogical> logicalsOf(const mxArray *array);
// The field names of a struct, in order; none for other classes.
std::vector<std::string> fieldNamesOf(const mxArray *array);
// The value of a struct's field at element `index`; fails the current test and gives null if
// the array is no struct, lacks the field or holds no value there.
const mxArray *fieldOf(const mxArray *array, const char *name, int index = 0);
// A field that holds a real 1-by-1 double; fails the current test (and gives NaN) otherwise.
double scalarFieldOf(const mxArray *array, const char *name, int index = 0);

// Equal sizes and identical bits, NaN payloads and signs of zero included.
bool sameBits(const std::vector<double> &a, const std::vector<double> &b);

// The shape and kind of an argument; its data, when numeric, comes from a fixed-seed
// generator, and is made read-only once filled.
struct ArgumentShape {
  standinClass cls;
  int rows, columns;
  bool complex = false;
  bool sparse = false;
};
std::ostream &operator<<(std::ostream &os, const ArgumentShape &shape);

std::vector<const mxArray *> makeArguments(const std::vector<ArgumentShape> &shapes, unsigned seed);
// Arguments with given contents, read-only too: a 1-by-n char array holding text (an option
// name, say), a real 1-by-1 double, a full real double matrix of rows * columns values.
const mxArray *textArgument(const std::string &text);
const mxArray *scalarArgument(double value);
const mxArray *doubleArgument(int rows, int columns, const std::vector<double> &values);
// Destroys arguments from any of the above.
void destroyArguments(const std::vector<const mxArray *> &args);

#endif
