// The host's floor for cubsolve: takes p and only creates a 3-by-1 result.
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix(3, 1, mxREAL);
}
