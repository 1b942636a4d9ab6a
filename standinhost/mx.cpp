// The stand-in libmx: the array operations of the host over a simple array model.
#include <stdlib.h>
#include <string.h>

#include "guardedbuffer.h"
#include "standin.h"

struct mxArray_tag {
  standinClass cls;
  int rows, columns;
  bool sparse;
  int stored;    // number of elements in each data block
  size_t bytes;  // size of each data block
  void *real, *imag;
};

static standinCall callLog[standinLogCapacity];
static int callCount;
static bool failNextCreate;

void standinFailNextCreate(void) { failNextCreate = true; }

void standinClearLog(void) { callCount = 0; }
int standinLogSize(void) { return callCount; }
const standinCall *standinLogEntry(int index) { return &callLog[index]; }

static standinCall *record(standinOp op, const mxArray *array) {
  static standinCall overflow;
  standinCall *call = callCount < standinLogCapacity ? &callLog[callCount++] : &overflow;
  *call = standinCall{op, array, 0, 0, 0};
  return call;
}

void standinRecord(standinOp op, const mxArray *array) { record(op, array); }

static size_t elementSize(standinClass cls) {
  switch (cls) {
    case standinDouble:
      return 8;
    case standinSingle:
      return 4;
    case standinInt32:
      return 4;
    case standinLogical:
      return 1;
    case standinChar:
      return 2;
    default:
      return 0;
  }
}

mxArray *standinCreate(standinClass cls, int rows, int columns, bool complex, bool sparse,
                       int stored) {
  mxArray *array = static_cast<mxArray *>(calloc(1, sizeof(mxArray)));
  array->cls = cls;
  array->rows = rows;
  array->columns = columns;
  array->sparse = sparse;
  array->stored = sparse ? stored : rows * columns;
  array->bytes = elementSize(cls) * static_cast<size_t>(array->stored);
  if (elementSize(cls)) {
    array->real = guardedAlloc(array->bytes);
    if (complex) array->imag = guardedAlloc(array->bytes);
  }
  return array;
}

mxArray *standinCreateDouble(int rows, int columns, const double *values) {
  mxArray *array = standinCreate(standinDouble, rows, columns, false, false, 0);
  if (array->bytes) memcpy(array->real, values, array->bytes);
  return array;
}

double *standinImag(const mxArray *array) { return static_cast<double *>(array->imag); }

void standinDestroy(mxArray *array) {
  if (!array) return;
  guardedFree(array->real, array->bytes);
  guardedFree(array->imag, array->bytes);
  free(array);
}

void standinProtect(const mxArray *array) {
  guardedProtect(array->real, array->bytes);
  guardedProtect(array->imag, array->bytes);
}

double *mxGetPr(const mxArray *array) {
  record(opGetPr, array);
  return static_cast<double *>(array->real);
}

void *mxGetData(const mxArray *array) {
  record(opGetData, array);
  return array->real;
}

int mxGetM(const mxArray *array) {
  record(opGetM, array);
  return array->rows;
}

int mxGetN(const mxArray *array) {
  record(opGetN, array);
  return array->columns;
}

int mxGetNumberOfElements(const mxArray *array) {
  record(opGetNumberOfElements, array);
  return array->rows * array->columns;
}

bool mxIsDouble(const mxArray *array) {
  record(opIsDouble, array);
  return array->cls == standinDouble;
}

bool mxIsSparse(const mxArray *array) {
  record(opIsSparse, array);
  return array->sparse;
}

mxArray *mxCreateDoubleMatrix(int rows, int columns, mxComplexity complexity) {
  mxArray *array = nullptr;
  if (failNextCreate)
    failNextCreate = false;
  else
    array = standinCreate(standinDouble, rows, columns, complexity == mxCOMPLEX, false, 0);
  standinCall *call = record(opCreateDoubleMatrix, array);
  call->rows = rows;
  call->columns = columns;
  call->complexity = complexity;
  return array;
}
