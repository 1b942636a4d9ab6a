/*
 * Expects a 1-by-N row, one error per column of the 6-by-N second argument; the first may have any
 * shape with nine or more elements.
 */
#include "oracle.h"
#include "sampsonerrors.h"

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 2 || !isFullDouble(prhs[0]) || elementCount(prhs[0]) < 9 || !isFullDouble(prhs[1]) ||
      mxGetM(prhs[1]) != 6)
    return {false, 0, 0, {}};
  mwSize N = mxGetN(prhs[1]);
  Expected e{true, 1, N, std::vector<double>(static_cast<size_t>(N))};
  sampsonErrors(mxGetPr(prhs[0]), mxGetPr(prhs[1]), static_cast<ptrdiff_t>(N), e.data.data());
  return e;
}
