/*
 * Accepts four or more full double elements in any shape and expects the kernel's n roots as
 * n-by-1.
 */
#include "cubicrealroots.h"
#include "oracle.h"

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 1 || !isFullDouble(prhs[0]) || elementCount(prhs[0]) < 4) return {false, 0, 0, {}};
  double roots[3];
  int n = cubicRealRoots(mxGetPr(prhs[0]), roots);
  return {true, static_cast<mwSize>(n), 1, std::vector<double>(roots, roots + n)};
}
