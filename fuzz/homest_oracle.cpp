// homest: valid when U is a full double 6-by-N with N >= 5, the options come in pairs of a
// known name (any case) and a fitting value, and the estimate finds a model; its H is then
// the kernel's for the same options.
#include "homographyestimator.h"
#include "optionsoracle.h"

std::vector<std::string> optionNames() { return estimatorOptionNames(); }

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  EstimatorOptions options;
  if (nrhs < 1 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6 || mxGetN(prhs[0]) < 5 ||
      !readEstimatorOptions(nrhs, prhs, options))
    return {false, 0, 0, {}};
  ptrdiff_t N = static_cast<ptrdiff_t>(mxGetN(prhs[0]));
  std::vector<double> scratch(homographyScratchSize(N));
  std::vector<unsigned char> inliers(static_cast<size_t>(N));
  Expected e{true, 3, 3, std::vector<double>(9), 3};
  HomographyReport report;
  if (estimateHomography(mxGetPr(prhs[0]), N, options, scratch.data(), e.data.data(),
                         inliers.data(), report) != kHomographyFound)
    return {false, 0, 0, {}};
  return e;
}
