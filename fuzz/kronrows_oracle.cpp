#include "oracle.h"
#include "designrows.h"

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 1 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6) return {false, 0, 0, {}};
  int N = mxGetN(prhs[0]);
  Expected e{true, N, 9, std::vector<double>(9 * N)};
  designRows(mxGetPr(prhs[0]), N, e.data.data());
  return e;
}
