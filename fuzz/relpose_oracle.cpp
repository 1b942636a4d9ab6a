// relpose: valid when it has three or four arguments, E and each calibration a real full
// double 3-by-3 matrix, U a full double matrix with 6 rows and at least one column, E finite
// and not all zero, and each calibration finite, upper triangular with exact zeros below the
// diagonal, K(3,3) exactly 1 and K(1,1), K(2,2) nonzero; its R is then the kernel's.
#include <math.h>

#include "oracle.h"
#include "relativepose.h"

namespace {

bool isReal3x3(const mxArray *a) {
  return isFullDouble(a) && !standinImag(a) && mxGetM(a) == 3 && mxGetN(a) == 3;
}

bool finite9(const double *M) {
  for (int k = 0; k < 9; ++k)
    if (!isfinite(M[k])) return false;
  return true;
}

bool usableEssential(const double *E) {
  if (!finite9(E)) return false;
  for (int k = 0; k < 9; ++k)
    if (E[k] != 0) return true;
  return false;
}

bool calibration(const double *K) {
  // Column-major: K(2,1) = K[1], K(3,1) = K[2], K(3,2) = K[5].
  return finite9(K) && K[1] == 0 && K[2] == 0 && K[5] == 0 && K[8] == 1 && K[0] != 0 && K[4] != 0;
}

}  // namespace

// Calibrations, an essential matrix ([t]x R with t along x and R = I, transposed to the
// convention x1' E x2 = 0) and correspondences.
std::vector<ExampleArray> exampleArrays() {
  std::vector<ExampleArray> examples = exampleCalibrations();
  examples.push_back({3, 3, {0, 0, 0, 0, 0, -1, 0, 1, 0}});
  examples.push_back(exampleCorrespondences());
  return examples;
}

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  if (nrhs < 3 || nrhs > 4 || !isReal3x3(prhs[0]) || !isFullDouble(prhs[1]) ||
      mxGetM(prhs[1]) != 6 || !isReal3x3(prhs[2]) || (nrhs == 4 && !isReal3x3(prhs[3])) ||
      mxGetN(prhs[1]) < 1)
    return {false, 0, 0, {}};
  const double *E = mxGetPr(prhs[0]), *K1 = mxGetPr(prhs[2]);
  const double *K2 = nrhs == 4 ? mxGetPr(prhs[3]) : K1;
  if (!usableEssential(E) || !calibration(K1) || !calibration(K2)) return {false, 0, 0, {}};
  ptrdiff_t N = static_cast<ptrdiff_t>(mxGetN(prhs[1]));
  Expected e{true, 3, 3, std::vector<double>(9), 3};
  double t[3];
  relativePose(E, mxGetPr(prhs[1]), N, K1, K2, e.data.data(), t, nullptr);
  return e;
}
