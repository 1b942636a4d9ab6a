// essest: valid when U is a full double 6-by-N with N >= 5, K1 (and K2, when the third
// argument is not text) a real full double 3-by-3, finite, upper triangular, K(3,3) = 1 and
// K(1,1), K(2,2) nonzero, the options come in pairs of a known name (any case) and a fitting
// value, and the estimate finds a model; its E is then the kernel's for the same options.
#include <math.h>

#include "essentialestimator.h"
#include "optionsoracle.h"

namespace {

bool isCalibration(const mxArray *K) {
  if (!isFullDouble(K) || standinImag(K) || mxGetM(K) != 3 || mxGetN(K) != 3) return false;
  const double *k = mxGetPr(K);
  for (int e = 0; e < 9; ++e)
    if (!isfinite(k[e])) return false;
  return k[1] == 0 && k[2] == 0 && k[5] == 0 && k[8] == 1 && k[0] != 0 && k[4] != 0;
}

}  // namespace

std::vector<std::string> optionNames() { return estimatorOptionNames(); }

// Calibrations for the K arguments, and correspondences.
std::vector<ExampleArray> exampleArrays() {
  std::vector<ExampleArray> examples = exampleCalibrations();
  examples.push_back(exampleCorrespondences());
  return examples;
}

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  const Expected invalid{false, 0, 0, {}};
  if (nrhs < 2 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6 || mxGetN(prhs[0]) < 5)
    return invalid;
  const bool shared = nrhs < 3 || mxIsChar(prhs[2]);
  const mxArray *K1 = prhs[1], *K2 = shared ? prhs[1] : prhs[2];
  EstimatorOptions options;
  if (!isCalibration(K1) || !isCalibration(K2) ||
      !readEstimatorOptions(nrhs, prhs, options, shared ? 2 : 3))
    return invalid;
  ptrdiff_t N = static_cast<ptrdiff_t>(mxGetN(prhs[0]));
  std::vector<double> scratch(essentialScratchSize(N));
  std::vector<unsigned char> inliers(static_cast<size_t>(N));
  Expected e{true, 3, 3, std::vector<double>(9), 3};
  EssentialReport report;
  if (estimateEssential(mxGetPr(prhs[0]), N, mxGetPr(K1), mxGetPr(K2), options, scratch.data(),
                        e.data.data(), inliers.data(), report) != kEssentialFound)
    return invalid;
  return e;
}
