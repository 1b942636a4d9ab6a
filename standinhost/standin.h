// Test-side interface of the stand-in host: our own libmx and libmex, which implement the
// host operations the gateways use over a simple array model, and what tests need besides:
// arguments of any class, sparse or complex; a record of the host calls; calls that end in
// a host error returning to the caller. Every data buffer ends at an inaccessible page, so a
// read or write past an array's data faults at once.
#ifndef STANDINHOST_STANDIN_H
#define STANDINHOST_STANDIN_H

#include "mexapi.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  standinDouble,
  standinSingle,
  standinInt32,
  standinLogical,
  standinChar,
  standinCell,
  standinStruct
} standinClass;

// A rows-by-columns array of the class, its data zeroed. A sparse array holds `stored`
// elements (its nonzeros); any other holds rows * columns. Cells and structs hold no numeric
// data: mxGetPr gives a null pointer.
mxArray *standinCreate(standinClass cls, int rows, int columns, bool complex, bool sparse,
                       int stored);
// A full real double matrix holding a copy of `values` (rows * columns of them).
mxArray *standinCreateDouble(int rows, int columns, const double *values);
double *standinImag(const mxArray *array);
void standinDestroy(mxArray *array);
// Makes the array's data read-only, so that a write into it faults.
void standinProtect(const mxArray *array);

typedef enum {
  opGetPr,
  opGetData,
  opGetM,
  opGetN,
  opGetNumberOfElements,
  opIsDouble,
  opIsSparse,
  opCreateDoubleMatrix,
  opErrMsgTxt
} standinOp;

typedef struct {
  standinOp op;
  const mxArray *array;           // the array asked about, or the one created
  int rows, columns, complexity;  // arguments of mxCreateDoubleMatrix
} standinCall;

enum { standinLogCapacity = 64 };

// Makes the next mxCreateDoubleMatrix fail and return a null pointer, as a host out of
// memory might.
void standinFailNextCreate(void);

// Forgets the recorded calls; every host operation after it is recorded, in order.
void standinClearLog(void);
int standinLogSize(void);
const standinCall *standinLogEntry(int index);
// Called by libmex to record its own operations.
void standinRecord(standinOp op, const mxArray *array);

typedef void (*mexFunctionType)(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

// Calls fn as the host would. Returns 0 when it returned, 1 when it raised a host error,
// whose message standinErrorMessage then gives.
int standinInvoke(mexFunctionType fn, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);
const char *standinErrorMessage(void);

#ifdef __cplusplus
}
#endif

#endif
