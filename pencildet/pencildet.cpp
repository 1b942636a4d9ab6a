// p = pencildet(A, B): coefficients of the seven-point cubic det(B + t*(A - B)).
#include "gateway.h"
#include "mexapi.h"
#include "pencilcoefficients.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArguments(nrhs, 2, "Two arguments are needed: A and B, 3-by-3 double matrices.");
  requireMatrix3x3(prhs[0], "A");
  requireMatrix3x3(prhs[1], "B");

  const double *A = realParts(prhs[0]);
  const double *B = realParts(prhs[1]);
  plhs[0] = createResult(4, 1);
  pencilCoefficients(A, B, mxGetPr(plhs[0]));
  releaseRealParts(prhs[1], B);
  releaseRealParts(prhs[0], A);
}
