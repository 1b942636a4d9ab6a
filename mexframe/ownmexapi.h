// The part of the MEX host interface that our gateways use, declared from scratch for our
// own builds: the glnx86 form (32-bit x86, sizes int, errors without identifiers) and a
// 64-bit form (sizes size_t, as a host with large array dimensions has them, and errors
// with identifiers). The host (MATLAB, GNU Octave, or the stand-in host used by the tests)
// provides the definitions in its libmx and libmex. Real and imaginary parts are separate.
#ifndef MEXFRAME_OWNMEXAPI_H
#define MEXFRAME_OWNMEXAPI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__i386__)
#define MEXAPI_GLNX86 1
typedef int mwSize;
typedef int mwIndex;
#else
typedef size_t mwSize;
typedef size_t mwIndex;
#endif

typedef struct mxArray_tag mxArray;
typedef unsigned char mxLogical;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

double *mxGetPr(const mxArray *array);
void *mxGetData(const mxArray *array);
mwSize mxGetM(const mxArray *array);
mwSize mxGetN(const mxArray *array);
mwSize mxGetNumberOfElements(const mxArray *array);
// 2 for a matrix, more for an N-d array (whose mxGetN is the product of its trailing sizes).
mwSize mxGetNumberOfDimensions(const mxArray *array);
bool mxIsDouble(const mxArray *array);
bool mxIsSparse(const mxArray *array);
// Whether the array has an imaginary part.
bool mxIsComplex(const mxArray *array);
mxArray *mxCreateDoubleMatrix(mwSize rows, mwSize columns, mxComplexity complexity);

// Beyond the double matrices: option strings, logical and struct results, and scratch
// memory that the host frees itself when a call ends in an error.
bool mxIsChar(const mxArray *array);
// The class name of an array as the host spells it: "double", "single", "int32", "char",
// "logical", "cell", "struct", ...
const char *mxGetClassName(const mxArray *array);
// Copies a char array's text, NUL-terminated, into buffer; returns nonzero when it does not
// fit in length bytes (the copy is then cut short) or the array is not char.
int mxGetString(const mxArray *array, char *buffer, mwSize length);
mxArray *mxCreateLogicalMatrix(mwSize rows, mwSize columns);
mxLogical *mxGetLogicals(const mxArray *array);
mxArray *mxCreateStructMatrix(mwSize rows, mwSize columns, int fieldCount, const char **fieldNames);
// Stores value as field `name` of element `index`; the struct owns it from then on.
void mxSetField(mxArray *array, mwIndex index, const char *name, mxArray *value);
void *mxMalloc(size_t bytes);
void *mxCalloc(size_t count, size_t bytes);
void mxFree(void *block);

// Does not return: the host abandons the call and reports the message to the caller.
__attribute__((noreturn)) void mexErrMsgTxt(const char *message);
#if !defined(MEXAPI_GLNX86)
// As mexErrMsgTxt, the message formatted as by printf, with an identifier the caller can
// catch it by ("component:mnemonic").
__attribute__((noreturn, format(printf, 2, 3))) void mexErrMsgIdAndTxt(const char *identifier,
                                                                       const char *format, ...);
// The name the function was called by.
const char *mexFunctionName(void);
// As mexWarnMsgTxt, with an identifier the caller can turn the warning off by.
__attribute__((format(printf, 2, 3))) void mexWarnMsgIdAndTxt(const char *identifier,
                                                              const char *format, ...);
#endif
// Reports the message to the caller as a warning; the call goes on.
void mexWarnMsgTxt(const char *message);

// The entry points every deliverable exports.
__attribute__((visibility("default"))) void mexFunction(int nlhs, mxArray *plhs[], int nrhs,
                                                        const mxArray *prhs[]);
__attribute__((visibility("default"))) const char *mexVersion(void);

#ifdef __cplusplus
}
#endif

#endif
