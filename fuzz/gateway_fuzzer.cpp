// Drives a gateway's real mexFunction through the stand-in host with arguments the input
// decides: their number and the number of results asked for, each argument's class,
// sparsity, complexity, shape and data (for char arguments, text: now and then one of the
// oracle's option names). Every call must either raise the gateway's error before creating
// anything or return the oracle's results, having created exactly those arrays and the
// values they hold; either way it leaves no mxMalloc or mxCalloc block outstanding.
// Argument data is read-only and ends at an inaccessible page, so a write into an argument
// or a read past it faults at once.
#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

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
    case 0:
      return input.ConsumeIntegralInRange(-8, 8);
    case 1:
      return input.ConsumeFloatingPointInRange(-1e3, 1e3);
    case 2: {
      uint64_t bits = input.ConsumeIntegral<uint64_t>();
      double value;
      memcpy(&value, &bits, sizeof value);
      return value;
    }
    default:
      return input.ConsumeFloatingPoint<double>();
  }
}

// A 1-by-n char array: one of the option names, or any text.
mxArray *fuzzedText(FuzzedDataProvider &input) {
  static const std::vector<std::string> names = optionNames();
  std::string text;
  if (!names.empty() && input.ConsumeBool())
    text = names[input.ConsumeIntegralInRange<size_t>(0, names.size() - 1)];
  else
    text = input.ConsumeRandomLengthString(24);
  return standinCreateString(text.c_str());
}

// One of the oracle's example arrays, now and then with one entry changed.
mxArray *fuzzedExample(FuzzedDataProvider &input, const std::vector<ExampleArray> &examples) {
  const ExampleArray &example =
      examples[input.ConsumeIntegralInRange<size_t>(0, examples.size() - 1)];
  mxArray *a = standinCreate(standinDouble, example.rows, example.columns, false, false,
                             example.rows * example.columns);
  double *re = mxGetPr(a);
  for (size_t e = 0; e < example.values.size(); ++e) re[e] = example.values[e];
  if (!example.values.empty() && input.ConsumeBool())
    re[input.ConsumeIntegralInRange<size_t>(0, example.values.size() - 1)] = fuzzedDouble(input);
  return a;
}

mxArray *fuzzedArgument(FuzzedDataProvider &input) {
  static const std::vector<ExampleArray> examples = exampleArrays();
  // One argument in four, where the oracle has any, is one of its example arrays.
  if (!examples.empty() && input.ConsumeIntegralInRange(0, 3) == 0) {
    mxArray *a = fuzzedExample(input, examples);
    standinProtect(a);
    return a;
  }
  // Full doubles are the common case, so that valid calls are frequent; then text.
  int kind = input.ConsumeIntegralInRange(0, 15);
  standinClass cls = standinDouble;
  if (kind >= 8 && kind < 14) cls = static_cast<standinClass>(kind - 7);  // single to struct
  if (kind == 14) cls = standinChar;
  mxArray *a;
  if (cls == standinChar && input.ConsumeBool()) {
    a = fuzzedText(input);
  } else {
    bool sparse = cls == standinDouble && input.ConsumeIntegralInRange(0, 15) == 0;
    bool complex = cls == standinDouble && input.ConsumeIntegralInRange(0, 7) == 0;
    // Scalars now and then, as option values are.
    bool scalar = cls == standinDouble && input.ConsumeIntegralInRange(0, 3) == 0;
    int rows = scalar ? 1 : input.ConsumeIntegralInRange(0, 10);
    int columns = scalar ? 1 : input.ConsumeIntegralInRange(0, 10);
    int stored = sparse ? input.ConsumeIntegralInRange(0, rows * columns) : rows * columns;
    a = standinCreate(cls, rows, columns, complex, sparse, stored);
    if (cls == standinDouble) {
      double *re = mxGetPr(a);
      for (int e = 0; e < stored; ++e) re[e] = fuzzedDouble(input);
      if (complex)
        for (int e = 0; e < stored; ++e) standinImag(a)[e] = fuzzedDouble(input);
    } else if (cls == standinChar) {
      uint16_t *chars = static_cast<uint16_t *>(mxGetData(a));
      for (int e = 0; e < stored; ++e) chars[e] = input.ConsumeIntegral<uint8_t>();
    }
  }
  standinProtect(a);
  return a;
}

// The array and every value a struct holds, recursively.
void collect(const mxArray *a, std::vector<const mxArray *> &arrays) {
  arrays.push_back(a);
  mwSize elements = standinClassOf(a) == standinStruct ? mxGetM(a) * mxGetN(a) : 0;
  for (mwIndex e = 0; e < elements; ++e)
    for (int f = 0; f < standinFieldCount(a); ++f)
      if (const mxArray *v = standinGetField(a, e, standinFieldName(a, f))) collect(v, arrays);
}

bool isCreate(standinOp op) {
  return op == opCreateDoubleMatrix || op == opCreateLogicalMatrix || op == opCreateStructMatrix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider input(data, size);
  int nlhs = input.ConsumeIntegralInRange(0, 3);
  int nrhs = input.ConsumeIntegralInRange(0, 7);  // room for a few name-value options
  int slots = std::max(1, nlhs);
  size_t argBytes = nrhs * sizeof(mxArray *), slotBytes = slots * sizeof(mxArray *);
  auto prhs = static_cast<const mxArray **>(guardedAlloc(argBytes));
  for (int i = 0; i < nrhs; ++i) prhs[i] = fuzzedArgument(input);
  guardedProtect(prhs, argBytes);
  auto plhs = static_cast<mxArray **>(guardedAlloc(slotBytes));

  standinClearLog();
  Expected expected = expectedResult(nrhs, prhs);  // queries only; the log is cleared again
  standinClearLog();
  bool raised = standinInvoke(mexFunction, nlhs, plhs, nrhs, prhs) != 0;

  require(standinLogSize() < standinLogCapacity);  // so that the log holds every call
  require(standinOutstandingBlocks() == 0);
  std::vector<const mxArray *> created, stored;
  for (int i = 0; i < standinLogSize(); ++i)
    if (isCreate(standinLogEntry(i)->op)) created.push_back(standinLogEntry(i)->array);
  if (expected.valid) {
    int results = std::min(expected.results, slots);
    require(!raised);
    for (int i = 0; i < slots; ++i) require((plhs[i] != nullptr) == (i < results));
    for (int i = 0; i < results; ++i) collect(plhs[i], stored);
    // Every array created is a result or held by one, and each is held once.
    std::sort(created.begin(), created.end());
    std::sort(stored.begin(), stored.end());
    require(created == stored);
    require(standinClassOf(plhs[0]) == standinDouble);
    require(mxGetM(plhs[0]) == expected.rows && mxGetN(plhs[0]) == expected.columns);
    require(expected.data.empty() || memcmp(mxGetPr(plhs[0]), expected.data.data(),
                                            expected.data.size() * sizeof(double)) == 0);
  } else {
    require(raised && created.empty() && standinErrorMessage()[0]);
    for (int i = 0; i < slots; ++i) require(!plhs[i]);
  }

  for (int i = 0; i < slots; ++i) standinDestroy(plhs[i]);
  for (int i = 0; i < nrhs; ++i) standinDestroy(const_cast<mxArray *>(prhs[i]));
  guardedFree(plhs, slotBytes);
  guardedFree(prhs, argBytes);
  return 0;
}
