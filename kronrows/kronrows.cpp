// D = kronrows(U): the design matrix of the linear method, one row per correspondence.
#include "argcheck.h"
#include "designrows.h"
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArgument(nrhs, 0, "One argument is needed: U, a 6-by-N double matrix of correspondences.");
  requireFullDouble(prhs[0], "U must be a full double matrix.");
  requireRows(prhs[0], 6, "U must have 6 rows: x1, y1, w1, x2, y2, w2 of each correspondence.");

  const double *U = mxGetPr(prhs[0]);
  int N = mxGetN(prhs[0]);
  plhs[0] = mxCreateDoubleMatrix(N, 9, mxREAL);
  double *D = static_cast<double *>(mxGetData(plhs[0]));
  designRows(U, N, D);
}
