// The host's floor for epierr: takes F and U and only creates the 1-by-N result.
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int, const mxArray *prhs[]) {
  plhs[0] = mxCreateDoubleMatrix(1, mxGetN(prhs[1]), mxREAL);
}
