// Drives a gateway's real mexFunction through the stand-in host with arguments the input
// decides: their number and the number of results asked for, each argument's class,
// sparsity, complexity, shape and data. Every call must either raise the gateway's error
// before creating anything or return exactly the oracle's result from one host allocation.
// Argument data is read-only and ends at an inaccessible page, so a write into an argument
// or a read past it faults at once.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "guardedbuffer.h"
#include "oracle.h"
#include "standin.h"

namespace {

void require(bool condition) {
  if (!condition) abort();
}

// Doubles: mostly small integers and ordinary values, with every bit pattern possible.
double fuzzedDouble(FuzzedDataProvider &input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return input.ConsumeIntegralInRange(-8, 8);
    case 1: return input.ConsumeFloatingPointInRange(-1e3, 1e3);
    case 2: {
      uint64_t bits = input.ConsumeIntegral<uint64_t>();
      double value;
      memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: return input.ConsumeFloatingPoint<double>();
  }
}

mxArray *fuzzedArgument(FuzzedDataProvider &input) {
  // Full doubles are the common case, so that valid calls are frequent.
  int kind = input.ConsumeIntegralInRange(0, 15);
  standinClass cls = kind < 9 ? standinDouble : static_cast<standinClass>(kind - 8);
  if (cls > standinStruct) cls = standinDouble;
  bool sparse = cls == standinDouble && input.ConsumeIntegralInRange(0, 15) == 0;
  bool complex = cls == standinDouble && input.ConsumeIntegralInRange(0, 7) == 0;
  int rows = input.ConsumeIntegralInRange(0, 10);
  int columns = input.ConsumeIntegralInRange(0, 10);
  int stored = sparse ? input.ConsumeIntegralInRange(0, rows * columns) : rows * columns;
  mxArray *a = standinCreate(cls, rows, columns, complex, sparse, stored);
  if (cls == standinDouble) {
    double *re = mxGetPr(a);
    for (int e = 0; e < stored; ++e) re[e] = fuzzedDouble(input);
    if (complex)
      for (int e = 0; e < stored; ++e) standinImag(a)[e] = fuzzedDouble(input);
  }
  standinProtect(a);
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider input(data, size);
  int nlhs = input.ConsumeIntegralInRange(0, 3);
  int nrhs = input.ConsumeIntegralInRange(0, 3);
  size_t argBytes = nrhs * sizeof(mxArray *), slotBytes = std::max(1, nlhs) * sizeof(mxArray *);
  auto prhs = static_cast<const mxArray **>(guardedAlloc(argBytes));
  for (int i = 0; i < nrhs; ++i) prhs[i] = fuzzedArgument(input);
  guardedProtect(prhs, argBytes);
  auto plhs = static_cast<mxArray **>(guardedAlloc(slotBytes));

  standinClearLog();
  Expected expected = expectedResult(nrhs, prhs);  // queries only; the log is cleared again
  standinClearLog();
  bool raised = standinInvoke(mexFunction, nlhs, plhs, nrhs, prhs) != 0;

  int creates = 0;
  for (int i = 0; i < standinLogSize(); ++i) creates += standinLogEntry(i)->op == opCreateDoubleMatrix;
  require(creates <= 1);
  if (expected.valid) {
    require(!raised && creates == 1 && plhs[0]);
    require(mxGetM(plhs[0]) == expected.rows && mxGetN(plhs[0]) == expected.columns);
    require(expected.data.empty() || memcmp(mxGetPr(plhs[0]), expected.data.data(),
                                            expected.data.size() * sizeof(double)) == 0);
  } else {
    require(raised && creates == 0 && !plhs[0] && standinErrorMessage()[0]);
  }

  for (int i = 0; i < std::max(1, nlhs); ++i) standinDestroy(plhs[i]);
  for (int i = 0; i < nrhs; ++i) standinDestroy(const_cast<mxArray *>(prhs[i]));
  guardedFree(plhs, slotBytes);
  guardedFree(prhs, argBytes);
  return 0;
}
