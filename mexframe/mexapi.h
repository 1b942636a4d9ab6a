// The part of the MEX host interface that our gateways use, declared from scratch.
// The host (MATLAB, GNU Octave, or the stand-in host used by the tests) provides the
// definitions in its libmx and libmex. Sizes are int, as in the 32-bit API of that era.
#ifndef MEXFRAME_MEXAPI_H
#define MEXFRAME_MEXAPI_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mxArray_tag mxArray;

typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

double *mxGetPr(const mxArray *array);
void *mxGetData(const mxArray *array);
int mxGetM(const mxArray *array);
int mxGetN(const mxArray *array);
int mxGetNumberOfElements(const mxArray *array);
bool mxIsDouble(const mxArray *array);
bool mxIsSparse(const mxArray *array);
mxArray *mxCreateDoubleMatrix(int rows, int columns, mxComplexity complexity);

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
