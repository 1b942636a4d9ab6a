// err = epierr(F, U): the Sampson error of every correspondence of U against F.
#include <stddef.h>

#include "gateway.h"
#include "mexapi.h"
#include "sampsonerrors.h"

void mexFunction(int, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  requireArguments(nrhs, 2,
                   "Two arguments are needed: F, a 3-by-3 matrix, and U, a 6-by-N double "
                   "matrix of correspondences.");
  // Both shapes are checked before any read, since sampsonErrors takes nine doubles from F and six
  // per column of U without checking.
  requireMatrix3x3(prhs[0], "F");
  requireCorrespondences(prhs[1]);

  const double *F = realParts(prhs[0]);
  const double *U = realParts(prhs[1]);
  mwSize N = static_cast<mwSize>(mxGetN(prhs[1]));
  plhs[0] = createResult(1, N);
  sampsonErrors(F, U, static_cast<ptrdiff_t>(N), static_cast<double *>(mxGetData(plhs[0])));
  // The inputs are released only after sampsonErrors has read them, last taken first.
  releaseRealParts(prhs[1], U);
  releaseRealParts(prhs[0], F);
}
