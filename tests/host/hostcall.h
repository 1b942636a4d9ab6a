// Calls staged deliverables through the stand-in host, as MATLAB or Octave would.
#ifndef TESTS_HOST_HOSTCALL_H
#define TESTS_HOST_HOSTCALL_H

#include <string>
#include <vector>

#include "standin.h"

// Opens <stage>/toolbox/epipolar/mex/glnx86/<name>.mexglx with dlopen, checks its mexVersion
// text and returns its mexFunction; fails the current test otherwise.
mexFunctionType loadDeliverable(const std::string &name);

struct HostCall {
  bool raisedError = false;
  std::string message;
  mxArray *result = nullptr;  // plhs[0] after the call
  std::vector<standinCall> log;  // every host operation made during the call
};

// One call with exactly max(1, nlhs) result slots, each past-the-end access faulting.
HostCall callDeliverable(mexFunctionType fn, int nlhs, const std::vector<const mxArray *> &args);

// The operations of a log, for comparing call sequences.
std::vector<standinOp> operations(const std::vector<standinCall> &log);

std::vector<double> dataOf(const mxArray *array);

// A full double array of the given shape filled with values from a fixed-seed generator,
// its data made read-only.
mxArray *randomArgument(int rows, int columns, unsigned seed);

#endif
