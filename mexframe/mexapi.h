// The part of the MEX host interface that our gateways use, declared from scratch.
// The host (MATLAB, GNU Octave, or the stand-in host used by the tests) provides the
// definitions in its libmx and libmex. Sizes are int, as in the 32-bit API of that era.
#ifndef MEXFRAME_MEXAPI_H
#define MEXFRAME_MEXAPI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;
typedef unsigned char mxLogical;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

double *mxGetPr(const mxArray *array);
void *mxGetData(const mxArray *array);
int mxGetM(const mxArray *array);
int mxGetN(const mxArray *array);
int mxGetNumberOfElements(const mxArray *array);
bool mxIsDouble(const mxArray *array);
bool mxIsSparse(const mxArray *array);
mxArray *mxCreateDoubleMatrix(int rows, int columns, mxComplexity complexity);

// Beyond the double matrices: option strings, logical and struct results, and scratch
// memory that the host frees itself when a call ends in an error.
bool mxIsChar(const mxArray *array);
// Copies a char array's text, NUL-terminated, into buffer; returns nonzero when it does not
// fit in length bytes (the copy is then cut short) or the array is not char.
int mxGetString(const mxArray *array, char *buffer, int length);
mxArray *mxCreateLogicalMatrix(int rows, int columns);
mxLogical *mxGetLogicals(const mxArray *array);
mxArray *mxCreateStructMatrix(int rows, int columns, int fieldCount, const char **fieldNames);
// Stores value as field `name` of element `index`; the struct owns it from then on.
void mxSetField(mxArray *array, int index, const char *name, mxArray *value);
void *mxMalloc(size_t bytes);
void *mxCalloc(size_t count, size_t bytes);
void mxFree(void *block);

// Does not return: the host abandons the call and reports the message to the caller.
__attribute__((noreturn)) void mexErrMsgTxt(const char *message);

// The entry points every deliverable exports.
__attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray *plhs[], int nrhs,
                                                        const mxArray *prhs[]);
__attribute__((visibility("default"))) const char *mexVersion(void);

#ifdef __cplusplus
}
#endif

#endif
