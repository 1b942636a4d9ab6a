// The host's floor for pencildet: takes A and B and only creates the 4-by-1 result.
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int, const mxArray *[]) {
  plhs[0] = mxCreateDoubleMatrix(4, 1, mxREAL);
}
