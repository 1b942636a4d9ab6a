#include "hostcall.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "guardedbuffer.h"

mexFunctionType loadDeliverable(const std::string &name) {
  std::string path = std::string(STAGE_DIR) + "/toolbox/epipolar/mex/glnx86/" + name + ".mexglx";
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << dlerror();
  if (!handle) return nullptr;
  auto version = reinterpret_cast<const char *(*)()>(dlsym(handle, "mexVersion"));
  EXPECT_NE(version, nullptr);
  if (!version) return nullptr;
  EXPECT_STREQ(version(), "MATLAB R12 native");
  auto entry = reinterpret_cast<mexFunctionType>(dlsym(handle, "mexFunction"));
  EXPECT_NE(entry, nullptr);
  return entry;
}

HostCall callDeliverable(mexFunctionType fn, int nlhs, const std::vector<const mxArray *> &args) {
  int slots = std::max(1, nlhs);
  size_t slotBytes = slots * sizeof(mxArray *);
  auto plhs = static_cast<mxArray **>(guardedAlloc(slotBytes));
  size_t argBytes = args.size() * sizeof(mxArray *);
  auto prhs = static_cast<const mxArray **>(guardedAlloc(argBytes));
  std::copy(args.begin(), args.end(), prhs);
  guardedProtect(prhs, argBytes);

  HostCall call;
  standinClearLog();
  call.raisedError = standinInvoke(fn, nlhs, plhs, static_cast<int>(args.size()), prhs) != 0;
  if (call.raisedError) call.message = standinErrorMessage();
  for (int i = 0; i < standinLogSize(); ++i) call.log.push_back(*standinLogEntry(i));
  call.result = plhs[0];
  guardedFree(plhs, slotBytes);
  guardedFree(prhs, argBytes);
  return call;
}

std::vector<standinOp> operations(const std::vector<standinCall> &log) {
  std::vector<standinOp> ops;
  for (const standinCall &c : log) ops.push_back(c.op);
  return ops;
}

std::vector<double> dataOf(const mxArray *array) {
  const double *p = mxGetPr(array);
  return std::vector<double>(p, p + mxGetM(array) * mxGetN(array));
}

mxArray *randomArgument(int rows, int columns, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(-500.0, 500.0);
  std::vector<double> values(static_cast<size_t>(rows) * columns);
  for (double &v : values) v = value(rng);
  mxArray *array = standinCreateDouble(rows, columns, values.data());
  standinProtect(array);
  return array;
}
