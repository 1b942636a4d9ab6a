// fundest: valid when U is a full double 6-by-N with N >= 8, the options come in pairs of a
// known name (any case) and a fitting value, and the estimate finds a model; its F is then
// the kernel's for the same options.
#include <math.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "estimator.h"
#include "oracle.h"

std::vector<std::string> optionNames() {
  return {"Threshold", "confidence", "MAXSAMPLES", "Seed", "Thresh"};
}

namespace {

bool scalar(const mxArray *a, double &value) {
  if (!isFullDouble(a) || elementCount(a) != 1) return false;
  value = mxGetPr(a)[0];
  return true;
}

bool readOptions(int nrhs, const mxArray *prhs[], EstimatorOptions &o) {
  o = EstimatorOptions{1.5, 0.99, 10000, 0};
  if ((nrhs - 1) % 2) return false;
  for (int k = 1; k < nrhs; k += 2) {
    char name[32];
    double v;
    if (!mxIsChar(prhs[k]) || mxGetString(prhs[k], name, sizeof name)) return false;
    if (strlen(name) != static_cast<size_t>(elementCount(prhs[k]))) return false;  // a NUL in it
    if (!scalar(prhs[k + 1], v)) return false;
    if (!strcasecmp(name, "threshold") && v > 0 && isfinite(v))
      o.threshold = v;
    else if (!strcasecmp(name, "confidence") && v > 0 && v < 1)
      o.confidence = v;
    else if (!strcasecmp(name, "maxsamples") && v >= 1 && v <= 2147483647.0 && v == floor(v))
      o.maxSamples = static_cast<int>(v);
    else if (!strcasecmp(name, "seed") && v >= 0 && v <= 4294967295.0 && v == floor(v))
      o.seed = static_cast<unsigned>(v);
    else
      return false;
  }
  return true;
}

}  // namespace

Expected expectedResult(int nrhs, const mxArray *prhs[]) {
  EstimatorOptions options;
  if (nrhs < 1 || !isFullDouble(prhs[0]) || mxGetM(prhs[0]) != 6 || mxGetN(prhs[0]) < 8 ||
      !readOptions(nrhs, prhs, options))
    return {false, 0, 0, {}};
  ptrdiff_t N = static_cast<ptrdiff_t>(mxGetN(prhs[0]));
  std::vector<double> scratch(estimatorScratchSize(N));
  std::vector<unsigned char> inliers(static_cast<size_t>(N));
  Expected e{true, 3, 3, std::vector<double>(9), 3};
  EstimatorReport report;
  if (estimateFundamental(mxGetPr(prhs[0]), N, options, scratch.data(), e.data.data(),
                          inliers.data(), report) != kEstimateFound)
    return {false, 0, 0, {}};
  return e;
}
