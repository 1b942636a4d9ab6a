/*
 * Expects the N-by-9 rows of designRows for a 6-by-N full double; N = 0 is valid and gives 0-by-9.
 */
#include "designrows.h"
#include "oracle.h"

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 1 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6) return {false, 0, 0, {}};
  mwSize N = mxGetN(prhs[0]);
  Expected e{true, N, 9, std::vector<double>(9 * static_cast<size_t>(N))};
  designRows(mxGetPr(prhs[0]), static_cast<ptrdiff_t>(N), e.data.data());
  return e;
}
