// r = cubsolve(p): the real roots of p(1)*x^3 + p(2)*x^2 + p(3)*x + p(4).
#include "cubicrealroots.h"
#include "gateway.h"
#include "mexapi.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArguments(nrhs, 1, "One argument is needed: p, the coefficients [a, b, c, d].");
  requireFullDouble(prhs[0], "p must be a full double array.");
  requireMinElements(prhs[0], 4, "p must have at least four elements: a, b, c, d.");

  const double *p = realParts(prhs[0]);
  // A cubic has at most three real roots, and only the first n entries are set.
  double roots[3];
  int n = cubicRealRoots(p, roots);
  releaseRealParts(prhs[0], p);
  // No real root gives a 0-by-1 result, as p = [0, 0, 0, 5] does with n = 0.
  plhs[0] = createResult(static_cast<mwSize>(n), 1);
  double *out = mxGetPr(plhs[0]);
  for (int i = 0; i < n; ++i) out[i] = roots[i];
}
