// p = pencildet(A, B): coefficients of the seven-point cubic det(B + t*(A - B)).
#include "argcheck.h"
#include "mexapi.h"
#include "pencilcoefficients.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArgument(nrhs, 1, "Two arguments are needed: A and B, 3-by-3 double matrices.");
  requireFullDouble(prhs[0], "A must be a full double matrix.");
  requireMinElements(prhs[0], 9, "A must have at least nine elements (a 3-by-3 matrix).");
  requireFullDouble(prhs[1], "B must be a full double matrix.");
  requireMinElements(prhs[1], 9, "B must have at least nine elements (a 3-by-3 matrix).");

  const double *A = mxGetPr(prhs[0]);
  const double *B = mxGetPr(prhs[1]);
  plhs[0] = mxCreateDoubleMatrix(4, 1, mxREAL);
  pencilCoefficients(A, B, mxGetPr(plhs[0]));
}
