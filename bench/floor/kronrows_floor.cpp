// The host's floor for kronrows: takes U and only creates the N-by-9 result.
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  plhs[0] = mxCreateDoubleMatrix(mxGetN(prhs[0]), 9, mxREAL);
}
