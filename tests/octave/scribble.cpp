// scribble(X): a test-only MEX file that does what no deliverable may do, writing into its
// argument: it adds one to every element of the double array X, in place, and returns
// nothing. The argument tests run their idiom against it, so that they are shown to catch
// such a write.
#include "gateway.h"
#include "mexapi.h"

void mexFunction(int, mxArray *[], int nrhs, const mxArray *prhs[]) {
  requireArguments(nrhs, 1, "One argument is needed: X, a full double array.");
  requireFullDouble(prhs[0], "X must be a full double array.");
  double *x = mxGetPr(prhs[0]);
  int n = mxGetNumberOfElements(prhs[0]);
  for (int i = 0; i < n; ++i) x[i] += 1;
}
