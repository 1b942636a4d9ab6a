// D = kronrows(U): the design matrix of the linear method, one row per correspondence.
#include <stddef.h>

#include "designrows.h"
#include "gateway.h"
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArguments(nrhs, 1,
                   "One argument is needed: U, a 6-by-N double matrix of correspondences.");
  requireCorrespondences(prhs[0]);

  const double *U = realParts(prhs[0]);
  mwSize N = static_cast<mwSize>(mxGetN(prhs[0]));
  plhs[0] = createResult(N, 9);
  double *D = static_cast<double *>(mxGetData(plhs[0]));
  designRows(U, static_cast<ptrdiff_t>(N), D);
  releaseRealParts(prhs[0], U);
}
