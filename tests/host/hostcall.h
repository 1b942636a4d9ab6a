// Calls staged deliverables through the stand-in host, as MATLAB or Octave would.
#ifndef TESTS_HOST_HOSTCALL_H
#define TESTS_HOST_HOSTCALL_H

#include <ostream>
#include <string>
#include <vector>

#include "standin.h"

// Opens <stage>/toolbox/epipolar/mex/glnx86/<name>.mexglx with dlopen, checks its mexVersion
// text and returns its mexFunction; fails the current test otherwise.
mexFunctionType loadDeliverable(const std::string &name);

struct HostCall {
  bool raisedError = false;
  std::string message;
  mxArray *result = nullptr;     // plhs[0] after the call
  std::vector<standinCall> log;  // every host operation made during the call
};

// One call with exactly max(1, nlhs) result slots, each past-the-end access faulting.
HostCall callDeliverable(mexFunctionType fn, int nlhs, const std::vector<const mxArray *> &args);

// The real data of a double array.
std::vector<double> dataOf(const mxArray *array);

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
void destroyArguments(const std::vector<const mxArray *> &args);

#endif
