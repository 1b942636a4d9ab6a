#include "gateway.h"

#include <stdio.h>

void requireArguments(int nrhs, int count, const char *message) {
  if (nrhs < count) mexErrMsgTxt(message);
}

void requireFullDouble(const mxArray *array, const char *message) {
  if (!mxIsDouble(array) || mxIsSparse(array)) mexErrMsgTxt(message);
}

void requireMinElements(const mxArray *array, int count, const char *message) {
  if (mxGetNumberOfElements(array) < count) mexErrMsgTxt(message);
}

void requireCorrespondences(const mxArray *U) {
  requireFullDouble(U, "U must be a full double matrix.");
  if (mxGetM(U) != 6)
    mexErrMsgTxt("U must have 6 rows: x1, y1, w1, x2, y2, w2 of each correspondence.");
}

void requireMatrix3x3(const mxArray *array, const char *name) {
  // The message is only formatted on failure: valid calls stay cheap.
  char message[96];
  if (!mxIsDouble(array) || mxIsSparse(array)) {
    snprintf(message, sizeof message, "%s must be a full double matrix.", name);
    mexErrMsgTxt(message);
  }
  if (mxGetNumberOfElements(array) < 9) {
    snprintf(message, sizeof message, "%s must have at least nine elements (a 3-by-3 matrix).",
             name);
    mexErrMsgTxt(message);
  }
}

mxArray *requireCreated(mxArray *array) {
  if (!array) mexErrMsgTxt("Out of memory: the host could not create the result.");
  return array;
}

mxArray *createResult(int rows, int columns) {
  return requireCreated(mxCreateDoubleMatrix(rows, columns, mxREAL));
}
