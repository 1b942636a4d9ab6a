#include "hostcall.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>

#include "guardedbuffer.h"

// The name each loaded deliverable is called by, for mexFunctionName during its calls.
static std::map<mexFunctionType, std::string> &loadedNames() {
  static std::map<mexFunctionType, std::string> names;
  return names;
}

mexFunctionType loadDeliverable(const std::string &name) {
  std::string path = std::string(MEX_DIR) + "/" + name + MEX_SUFFIX;
  // RTLD_NOW resolves the library's functions here, so a host function it lacks fails the load and
  // not a later call. RTLD_LOCAL keeps its symbols, mexFunction among them, from resolving those
  // of libraries loaded later. The handle stays open, which keeps the returned pointer valid.
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << dlerror();
  if (!handle) return nullptr;
  auto version = reinterpret_cast<const char *(*)()>(dlsym(handle, "mexVersion"));
  EXPECT_NE(version, nullptr);
  if (!version) return nullptr;
  EXPECT_STREQ(version(), "MATLAB R12 native");
  auto entry = reinterpret_cast<mexFunctionType>(dlsym(handle, "mexFunction"));
  EXPECT_NE(entry, nullptr);
  if (entry) loadedNames()[entry] = name;
  return entry;
}

HostCall callDeliverable(mexFunctionType fn, int nlhs, const std::vector<const mxArray *> &args) {
  // A gateway may store its first result even when nlhs is 0, so that case still gets one slot:
  // nlhs 0 and 1 give one, 3 gives three.
  int slots = std::max(1, nlhs);
  size_t slotBytes = static_cast<size_t>(slots) * sizeof(mxArray *);
  auto plhs = static_cast<mxArray **>(guardedAlloc(slotBytes));
  size_t argBytes = args.size() * sizeof(mxArray *);
  auto prhs = static_cast<const mxArray **>(guardedAlloc(argBytes));
  std::copy(args.begin(), args.end(), prhs);
  // Follows the copy, because the pointers must be in place before the block is protected.
  guardedProtect(prhs, argBytes);

  HostCall call;
  auto loaded = loadedNames().find(fn);
  standinSetFunctionName(loaded != loadedNames().end() ? loaded->second.c_str() : "");
  // Comes after the arguments were built and just before the call, so that the log holds this
  // call's operations and not those of the setup.
  standinClearLog();
  call.raisedError = standinInvoke(fn, nlhs, plhs, static_cast<int>(args.size()), prhs) != 0;
  // Read only after an error, so a successful call keeps empty strings and cannot show the text of
  // an earlier failure.
  if (call.raisedError) {
    call.message = standinErrorMessage();
    call.identifier = standinErrorIdentifier();
  }
  // Entries are copied by value, since the next call clears the host's log.
  for (int i = 0; i < standinLogSize(); ++i) call.log.push_back(*standinLogEntry(i));
  call.outstandingBlocks = standinOutstandingBlocks();
  // The slots are copied before their block is freed. The arrays they point to live on until
  // destroyResults.
  call.results.assign(plhs, plhs + slots);
  call.result = plhs[0];
  guardedFree(plhs, slotBytes);
  guardedFree(prhs, argBytes);
  return call;
}

// Goes through results alone: result is the same pointer as results[0], and destroying both would
// free it twice.
void destroyResults(const HostCall &call) {
  for (mxArray *r : call.results) standinDestroy(r);
}

void expectRaised(const HostCall &call, const std::string &function, const std::string &what) {
  EXPECT_TRUE(call.raisedError) << function << ":" << what;
  if (!call.raisedError) return;
  ASSERT_FALSE(call.log.empty());
#if MEXFRAME_ERROR_IDENTIFIERS
  EXPECT_EQ(call.identifier, "epipolar:" + function + ":" + what);
  EXPECT_EQ(call.log.back().op, opErrMsgIdAndTxt);
#else
  EXPECT_EQ(call.identifier, "");
  // The error has to be the last operation logged, so a gateway that went on working after raising
  // it fails here.
  EXPECT_EQ(call.log.back().op, opErrMsgTxt);
#endif
}

void expectRaisedLeavingNothing(const HostCall &call, const std::string &function,
                                const std::string &what, const std::string &message) {
  expectRaised(call, function, what);
  EXPECT_NE(call.message.find(message), std::string::npos) << call.message;
  for (mxArray *r : call.results) EXPECT_EQ(r, nullptr);
  EXPECT_EQ(call.outstandingBlocks, 0);
  // Empty slots alone would not show a result that was created and then dropped or destroyed, so
  // the log is searched for creations as well.
  for (const standinCall &op : call.log)
    EXPECT_FALSE(op.op == opCreateDoubleMatrix || op.op == opCreateLogicalMatrix ||
                 op.op == opCreateStructMatrix);
}

std::vector<double> dataOf(const mxArray *array) {
  const double *p = mxGetPr(array);
  return std::vector<double>(p, p + mxGetM(array) * mxGetN(array));
}

std::vector<mxLogical> logicalsOf(const mxArray *array) {
  EXPECT_EQ(standinClassOf(array), standinLogical);
  if (standinClassOf(array) != standinLogical) return {};
  const mxLogical *p = mxGetLogicals(array);
  return std::vector<mxLogical>(p, p + mxGetM(array) * mxGetN(array));
}

std::vector<std::string> fieldNamesOf(const mxArray *array) {
  std::vector<std::string> names;
  for (int f = 0; f < standinFieldCount(array); ++f) names.push_back(standinFieldName(array, f));
  return names;
}

const mxArray *fieldOf(const mxArray *array, const char *name, int index) {
  const mxArray *value = standinGetField(array, index, name);
  EXPECT_NE(value, nullptr) << "no value in field " << name << " of element " << index;
  return value;
}

double scalarFieldOf(const mxArray *array, const char *name, int index) {
  const mxArray *value = fieldOf(array, name, index);
  // NaN compares unequal to everything, so a caller's EXPECT_EQ fails too.
  if (!value) return NAN;
  bool scalar = standinClassOf(value) == standinDouble && !standinImag(value) &&
                mxGetM(value) == 1 && mxGetN(value) == 1;
  EXPECT_TRUE(scalar) << "field " << name << " is not a real 1-by-1 double";
  return scalar ? mxGetPr(value)[0] : NAN;
}

bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
  // The empty case is settled before memcmp, which must not be given the null pointers that empty
  // vectors may hold.
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

std::ostream &operator<<(std::ostream &os, const ArgumentShape &shape) {
  // Indexed by cls, so the order must match the values of standinClass. A sparse 6-by-4 double
  // prints as "6x4 sparse double".
  static const char *names[] = {"double", "single", "int32", "logical", "char", "cell", "struct"};
  return os << shape.rows << "x" << shape.columns << (shape.sparse ? " sparse" : "")
            << (shape.complex ? " complex " : " ") << names[shape.cls];
}

static const mxArray *readOnly(mxArray *a) {
  standinProtect(a);
  return a;
}

std::vector<const mxArray *> makeArguments(const std::vector<ArgumentShape> &shapes,
                                           unsigned seed) {
  // Separate generators, so that real parts do not depend on which arguments are complex.
  std::mt19937 rng(seed), imagRng(seed + 1);
  std::uniform_real_distribution<double> value(-500.0, 500.0);
  std::vector<const mxArray *> args;
  for (const ArgumentShape &s : shapes) {
    mxArray *a;
    if (s.cls == standinDouble && !s.complex && !s.sparse) {
      std::vector<double> re(static_cast<size_t>(s.rows * s.columns));
      for (double &v : re) v = value(rng);
      a = standinCreateDouble(s.rows, s.columns, re.data());
    } else {
      // A sparse array stores a single element, fewer than its shape suggests.
      a = standinCreate(s.cls, s.rows, s.columns, s.complex, s.sparse, 1);
      // Other classes keep the contents standinCreate gave them.
      if (s.cls == standinDouble) {
        int stored = s.sparse ? 1 : s.rows * s.columns;
        double *re = mxGetPr(a);
        for (int e = 0; e < stored; ++e) re[e] = value(rng);
        if (s.complex)
          for (int e = 0; e < stored; ++e) standinImag(a)[e] = value(imagRng);
      }
    }
    args.push_back(readOnly(a));
  }
  return args;
}

const mxArray *textArgument(const std::string &text) {
  return readOnly(standinCreateString(text.c_str()));
}

const mxArray *scalarArgument(double value) { return readOnly(standinCreateDouble(1, 1, &value)); }

const mxArray *doubleArgument(int rows, int columns, const std::vector<double> &values) {
  EXPECT_EQ(values.size(), static_cast<size_t>(rows) * columns);
  // The mismatch has already failed the test; a 1-by-1 NaN still gives the caller a real array to
  // pass and destroy, without reading past the end of values.
  if (values.size() != static_cast<size_t>(rows) * columns) return scalarArgument(NAN);
  return readOnly(standinCreateDouble(rows, columns, values.data()));
}

void destroyArguments(const std::vector<const mxArray *> &args) {
  for (const mxArray *a : args) standinDestroy(const_cast<mxArray *>(a));
}
