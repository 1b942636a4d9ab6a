// [R, t, inFront] = relpose(E, U, K1, K2) or relpose(E, U, K): the relative pose of two
// calibrated cameras from their essential matrix E and the correspondences U.
#include <stddef.h>

#include "calibrationargument.h"
#include "gateway.h"
#include "mexapi.h"
#include "relativepose.h"

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: R, t and inFront.");
  if (nrhs < 3 || nrhs > 4)
    raiseError("arguments",
               "Three or four arguments are needed: E, U and K (one camera for both views), "
               "or E, U, K1 and K2.");
  const bool shared = nrhs == 3;
  requireRealMatrix(prhs[0], 3, 3, "E", "%s must be a real full double matrix.",
                    "%s must be 3-by-3.");
  requireCorrespondences(prhs[1]);
  requireCalibrationShape(prhs[2], shared ? "K" : "K1");
  if (!shared) requireCalibrationShape(prhs[3], "K2");
  mwSize N = static_cast<mwSize>(mxGetN(prhs[1]));
  if (N < 1) raiseError("tooFew", "At least 1 correspondence is needed, got 0.");

  // E is real: realParts reads it in place, with nothing to give back.
  const double *E = realParts(prhs[0]);
  if (!isUsableEssential(E)) raiseError("value", "E must be finite and not all zero.");
  double K1[9], K2[9];
  requireCalibrationValues(prhs[2], shared ? "K" : "K1", K1);
  requireCalibrationValues(prhs[shared ? 2 : 3], shared ? "K" : "K2", K2);

  // Each result goes straight into its slot, where the host owns it should a later creation
  // fail; U's real parts are taken after the last creation, so that none is left behind.
  plhs[0] = createResult(3, 3);
  if (nlhs >= 2) plhs[1] = createResult(3, 1);
  mxLogical *flags = nullptr;
  if (nlhs >= 3) {
    plhs[2] = requireCreated(mxCreateLogicalMatrix(1, N));
    flags = mxGetLogicals(plhs[2]);
  }
  const double *U = realParts(prhs[1]);
  double R[9], t[3];
  relativePose(E, U, static_cast<ptrdiff_t>(N), K1, K2, R, t, flags);
  releaseRealParts(prhs[1], U);
  double *out = mxGetPr(plhs[0]);
  for (int k = 0; k < 9; ++k) out[k] = R[k];
  if (nlhs >= 2)
    for (int r = 0; r < 3; ++r) mxGetPr(plhs[1])[r] = t[r];
}
