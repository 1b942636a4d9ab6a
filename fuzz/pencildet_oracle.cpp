/*
 * Expects a 4-by-1 column from two full doubles of nine or more elements; nrhs is tested before
 * prhs[i] is read.
 */
#include "oracle.h"
#include "pencilcoefficients.h"

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  for (int i = 0; i < 2; ++i)
    if (nrhs <= i || !isFullDouble(prhs[i]) || elementCount(prhs[i]) < 9) return {false, 0, 0, {}};
  Expected e{true, 4, 1, std::vector<double>(4)};
  pencilCoefficients(mxGetPr(prhs[0]), mxGetPr(prhs[1]), e.data.data());
  return e;
}
