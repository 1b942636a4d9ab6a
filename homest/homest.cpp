// [H, inliers, report] = homest(U, name, value, ...): a robust estimate of the homography that
// maps the first view's points to the second's, u2 ~ H * u1, from the correspondences U.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "gateway.h"
#include "homographyestimator.h"
#include "mexapi.h"
#include "optionparser.h"

namespace {

const char *const kReportFields[] = {
    "samples",      "models",           "local_optimisations", "inliers",
    "median_error", "rejected_samples", "unoriented_samples",  "duplicates"};
const int kFields = 8;  // all doubles

// The report goes into its slot before its fields are made, so that it is the host's, with
// whatever it holds, should making one of them fail.
void storeReport(const HomographyReport &r, mxArray **slot) {
  *slot =
      requireCreated(mxCreateStructMatrix(1, 1, kFields, const_cast<const char **>(kReportFields)));
  const double values[kFields] = {static_cast<double>(r.samples),
                                  static_cast<double>(r.models),
                                  static_cast<double>(r.localOptimisations),
                                  static_cast<double>(r.inliers),
                                  r.medianError,
                                  static_cast<double>(r.rejectedSamples),
                                  static_cast<double>(r.unorientedSamples),
                                  static_cast<double>(r.duplicates)};
  for (int k = 0; k < kFields; ++k) {
    mxArray *value = createResult(1, 1);
    mxGetPr(value)[0] = values[k];
    mxSetField(*slot, 0, kReportFields[k], value);
  }
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: H, inliers and report.");
  requireArguments(nrhs, 1,
                   "At least one argument is needed: U, a 6-by-N double matrix of "
                   "correspondences.");
  requireCorrespondences(prhs[0]);
  EstimatorOptions options = parseOptions(nrhs, prhs, 1);
  mwSize N = static_cast<mwSize>(mxGetN(prhs[0]));
  if (N < 5) {
    char message[96];
    snprintf(message, sizeof message, "At least 5 correspondences are needed, got %d.",
             static_cast<int>(N));
    raiseError("tooFew", message);
  }
  // The scratch, in bytes, must fit a ptrdiff_t: no host gives a larger block.
  ptrdiff_t n = static_cast<ptrdiff_t>(N);
  double bytes = 8.0 * static_cast<double>(homographyScratchSize(n)) + static_cast<double>(N);
  if (bytes > static_cast<double>(PTRDIFF_MAX))
    raiseError("tooLarge", "Too many correspondences for this host's memory.");

  const double *U = realParts(prhs[0]);
  double *scratch = static_cast<double *>(mxMalloc(homographyScratchSize(n) * sizeof(double)));
  unsigned char *inliers = static_cast<unsigned char *>(mxMalloc(static_cast<size_t>(N)));
  if (!scratch || !inliers) {
    if (scratch) mxFree(scratch);
    if (inliers) mxFree(inliers);
    releaseRealParts(prhs[0], U);
    raiseError("memory", "Out of memory: the host could not give scratch space.");
  }
  double H[9];
  HomographyReport report;
  HomographyStatus status = estimateHomography(U, n, options, scratch, H, inliers, report);
  mxFree(scratch);
  releaseRealParts(prhs[0], U);
  if (status == kHomographyTooFewFinite) {
    mxFree(inliers);
    raiseError("tooFew", "At least 5 correspondences with finite coordinates are needed.");
  }
  if (status == kHomographyNoModel) {
    mxFree(inliers);
    raiseError("noModel",
               "No model has 5 inliers within the threshold: the points may be degenerate (all "
               "equal or collinear) or the threshold too small.");
  }

  plhs[0] = createResult(3, 3);
  double *out = mxGetPr(plhs[0]);
  for (int k = 0; k < 9; ++k) out[k] = H[k];
  if (nlhs >= 2) {
    plhs[1] = requireCreated(mxCreateLogicalMatrix(1, N));
    mxLogical *flags = mxGetLogicals(plhs[1]);
    for (mwIndex i = 0; i < N; ++i) flags[i] = inliers[i];
  }
  mxFree(inliers);
  if (nlhs >= 3) storeReport(report, &plhs[2]);
}
