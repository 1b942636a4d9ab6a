// Test-side interface of the stand-in host: our own libmx and libmex, which implement the
// host operations the gateways use over a simple array model, and what tests need besides:
// arguments of any class, sparse or complex; a record of the host calls; calls that end in
// a host error returning to the caller. Every data buffer (numeric, char and logical data,
// and mxMalloc and mxCalloc blocks) ends at an inaccessible page, so a read or write past it
// faults at once. A misuse that a real host would punish with a crash or undefined behaviour
// (a field the struct lacks, an element out of range, freeing a block that is not
// outstanding, a host error outside any call) aborts the process.
#ifndef STANDINHOST_STANDIN_H
#define STANDINHOST_STANDIN_H

#include <setjmp.h>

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

// A rows-by-columns array of the class, its data zeroed; every array here is a matrix. A sparse
// array holds `stored` elements (its nonzeros); any other holds rows * columns. Cells and structs
// hold no numeric data: mxGetPr gives a null pointer. A struct made here has no fields.
mxArray *standinCreate(standinClass cls, mwSize rows, mwSize columns, bool complex, bool sparse,
                       mwSize stored);
// A full real double matrix holding a copy of `values` (rows * columns of them).
mxArray *standinCreateDouble(mwSize rows, mwSize columns, const double *values);
// A 1-by-strlen(text) char array holding text, one 2-byte element per character (its byte
// value; mxGetString gives each element's low byte back).
mxArray *standinCreateString(const char *text);
double *standinImag(const mxArray *array);
// Frees the array, and every value a struct holds, recursively.
void standinDestroy(mxArray *array);
// Makes the array's data read-only, so that a write into it faults.
void standinProtect(const mxArray *array);

// What tests read of any array without a host call being recorded.
standinClass standinClassOf(const mxArray *array);
int standinFieldCount(const mxArray *array);  // 0 for all but structs
const char *standinFieldName(const mxArray *array, int field);
// The value of field `name` of element `index` (column-major) of a struct: null when none was
// stored, or when the array is not a struct, lacks the field or has no such element.
const mxArray *standinGetField(const mxArray *array, mwIndex index, const char *name);

typedef enum {
  opGetPr,
  opGetData,
  opGetM,
  opGetN,
  opGetNumberOfElements,
  opIsDouble,
  opIsSparse,
  opCreateDoubleMatrix,
  opErrMsgTxt,
  opIsChar,
  opGetString,
  opCreateLogicalMatrix,
  opGetLogicals,
  opCreateStructMatrix,
  opSetField,
  opMalloc,
  opCalloc,
  opFree,
  opErrMsgIdAndTxt,  // on hosts with error identifiers: all but the glnx86 form
  opGetClassName,
  opWarnMsgTxt,
  opWarnMsgIdAndTxt,  // on hosts with identifiers, as opErrMsgIdAndTxt
  opIsComplex,
  opGetNumberOfDimensions
} standinOp;

typedef struct {
  standinOp op;
  const mxArray *array;  // the array asked about, created (null if the create
                         // failed), or stored into by mxSetField
  mwSize rows, columns;  // arguments of the creates
  int complexity;        // of mxCreateDoubleMatrix
  int fieldCount;        // mxCreateStructMatrix: the number of fields
  mwIndex index;         // mxSetField: the element
  const mxArray *value;  // mxSetField: the value stored
  char name[32];         // mxSetField: the field name (cut short if longer)
  mwSize length;         // mxGetString: the buffer's length
  const void *block;     // mxMalloc, mxCalloc: the block given (null when the host
                         // ran out of memory); mxFree: its argument
  size_t count, bytes;   // mxCalloc: its arguments; mxMalloc: 1 and its argument
} standinCall;

enum { standinLogCapacity = 256 };

// Makes the k-th create from now (k = 1: the next) fail and return a null pointer, as a host
// out of memory might; k <= 0 cancels a pending failure. Creates are the calls of
// mxCreateDoubleMatrix, mxCreateLogicalMatrix and mxCreateStructMatrix, whichever comes; the
// standinCreate functions do not count. The failure stays pending until that create is made.
void standinFailCreate(int k);
void standinFailNextCreate(void);  // standinFailCreate(1)

// Makes the k-th mxMalloc or mxCalloc from now fail as in MATLAB, where they never return a
// null pointer to a MEX file: the call ends in a host error ("Out of memory. ...") at once,
// recorded as the allocation with a null block and no opErrMsgTxt. k <= 0 cancels.
void standinFailAlloc(int k);
// mxMalloc and mxCalloc blocks not yet given to mxFree. A call that ends in a host error
// frees all of them, as MATLAB and Octave do; one that returns leaves them.
int standinOutstandingBlocks(void);

// Forgets the recorded calls; every host operation after it is recorded, in order (the first
// standinLogCapacity of them).
void standinClearLog(void);
int standinLogSize(void);
const standinCall *standinLogEntry(int index);
// Called by libmex to record its own operations.
void standinRecord(standinOp op, const mxArray *array);

// Used by libmex: standinSetErrorReturn sets where a host error jumps to (null: nowhere, the
// process aborts) and gives the previous target. standinRaise stores the message, frees
// every outstanding block and jumps there.
jmp_buf *standinSetErrorReturn(jmp_buf *target);
__attribute__((noreturn)) void standinRaise(const char *message);

typedef void (*mexFunctionType)(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);

// Calls fn as the host would. Returns 0 when it returned, 1 when it raised a host error,
// whose message standinErrorMessage then gives, and standinErrorIdentifier its identifier
// (empty when it had none: mexErrMsgTxt, or an error of the host's own).
int standinInvoke(mexFunctionType fn, int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]);
const char *standinErrorMessage(void);
const char *standinErrorIdentifier(void);
// The last warning of the latest call (mexWarnMsgTxt, mexWarnMsgIdAndTxt) and its identifier;
// empty when it issued none, or when it had none.
const char *standinWarningMessage(void);
const char *standinWarningIdentifier(void);

// The name mexFunctionName gives during the calls that follow (a copy of it, cut short past
// 63 characters); "" until set.
void standinSetFunctionName(const char *name);
// Used by libmex: stores the identifier of the error about to be raised.
void standinSetErrorIdentifier(const char *identifier);

#ifdef __cplusplus
}
#endif

#endif
