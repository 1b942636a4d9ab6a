/*
 * Argument checks that pass the caller's fixed message to mexErrMsgTxt, with no error identifier.
 */
#include "argcheck.h"

void requireArgument(int nrhs, int index, const char *message) {
  // index counts from zero, so index 1 needs nrhs of 2.
  if (nrhs <= index) mexErrMsgTxt(message);
}

void requireFullDouble(const mxArray *array, const char *message) {
  if (!mxIsDouble(array) || mxIsSparse(array)) mexErrMsgTxt(message);
}

void requireRows(const mxArray *array, int rows, const char *message) {
  if (mxGetM(array) != rows) mexErrMsgTxt(message);
}

void requireMinElements(const mxArray *array, int count, const char *message) {
  if (mxGetNumberOfElements(array) < count) mexErrMsgTxt(message);
}
