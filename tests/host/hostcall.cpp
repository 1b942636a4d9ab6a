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

std::vector<double> dataOf(const mxArray *array) {
  const double *p = mxGetPr(array);
  return std::vector<double>(p, p + mxGetM(array) * mxGetN(array));
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

std::ostream &operator<<(std::ostream &os, const ArgumentShape &shape) {
  static const char *names[] = {"double", "single", "int32", "logical", "char", "cell", "struct"};
  return os << shape.rows << "x" << shape.columns << (shape.sparse ? " sparse" : "")
            << (shape.complex ? " complex " : " ") << names[shape.cls];
}

std::vector<const mxArray *> makeArguments(const std::vector<ArgumentShape> &shapes,
                                           unsigned seed) {
  // Separate generators, so that real parts do not depend on which arguments are complex.
  std::mt19937 rng(seed), imagRng(seed + 1);
  std::uniform_real_distribution<double> value(-500.0, 500.0);
  std::vector<const mxArray *> args;
  for (const ArgumentShape &s : shapes) {
    // A sparse array stores a single element, fewer than its shape suggests.
    mxArray *a = standinCreate(s.cls, s.rows, s.columns, s.complex, s.sparse, 1);
    if (s.cls == standinDouble) {
      int stored = s.sparse ? 1 : s.rows * s.columns;
      double *re = mxGetPr(a);
      for (int e = 0; e < stored; ++e) re[e] = value(rng);
      if (s.complex)
        for (int e = 0; e < stored; ++e) standinImag(a)[e] = value(imagRng);
    }
    standinProtect(a);
    args.push_back(a);
  }
  return args;
}

void destroyArguments(const std::vector<const mxArray *> &args) {
  for (const mxArray *a : args) standinDestroy(const_cast<mxArray *>(a));
}
