// [F, inliers, report] = fundest(U, name, value, ...): a robust estimate of the fundamental
// matrix of two views from the correspondences U.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "estimator.h"
#include "gateway.h"
#include "mexapi.h"
#include "optionparser.h"

namespace {

const char *const kReportFields[] = {"samples",
                                     "models",
                                     "local_optimisations",
                                     "degenerate_samples",
                                     "inliers",
                                     "median_error",
                                     "rejected_samples",
                                     "unoriented_samples",
                                     "duplicates",
                                     "homography_inliers",
                                     "determined"};
const int kCountFields = 10;  // doubles; the last field is logical

// The report goes into its slot before its fields are made, so that it is the host's, with
// whatever it holds, should making one of them fail.
void storeReport(const EstimatorReport &r, mxArray **slot) {
  *slot = requireCreated(
      mxCreateStructMatrix(1, 1, kCountFields + 1, const_cast<const char **>(kReportFields)));
  const double values[kCountFields] = {static_cast<double>(r.samples),
                                       static_cast<double>(r.models),
                                       static_cast<double>(r.localOptimisations),
                                       static_cast<double>(r.degenerateSamples),
                                       static_cast<double>(r.inliers),
                                       r.medianError,
                                       static_cast<double>(r.rejectedSamples),
                                       static_cast<double>(r.unorientedSamples),
                                       static_cast<double>(r.duplicates),
                                       static_cast<double>(r.homographyInliers)};
  for (int k = 0; k < kCountFields; ++k) {
    mxArray *value = createResult(1, 1);
    mxGetPr(value)[0] = values[k];
    mxSetField(*slot, 0, kReportFields[k], value);
  }
  mxArray *determined = requireCreated(mxCreateLogicalMatrix(1, 1));
  mxGetLogicals(determined)[0] = r.determined;
  mxSetField(*slot, 0, kReportFields[kCountFields], determined);
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: F, inliers and report.");
  requireArguments(nrhs, 1,
                   "At least one argument is needed: U, a 6-by-N double matrix of "
                   "correspondences.");
  requireCorrespondences(prhs[0]);
  EstimatorOptions options = parseOptions(nrhs, prhs, 1);
  mwSize N = static_cast<mwSize>(mxGetN(prhs[0]));
  if (N < 8) {
    char message[96];
    snprintf(message, sizeof message, "At least 8 correspondences are needed, got %d.",
             static_cast<int>(N));
    raiseError("tooFew", message);
  }
  // The scratch, in bytes, must fit a ptrdiff_t: no host gives a larger block.
  ptrdiff_t n = static_cast<ptrdiff_t>(N);
  double bytes = 8.0 * static_cast<double>(estimatorScratchSize(n)) + static_cast<double>(N);
  if (bytes > static_cast<double>(PTRDIFF_MAX))
    raiseError("tooLarge", "Too many correspondences for this host's memory.");

  const double *U = realParts(prhs[0]);
  double *scratch = static_cast<double *>(mxMalloc(estimatorScratchSize(n) * sizeof(double)));
  unsigned char *inliers = static_cast<unsigned char *>(mxMalloc(static_cast<size_t>(N)));
  if (!scratch || !inliers) {
    if (scratch) mxFree(scratch);
    if (inliers) mxFree(inliers);
    raiseError("memory", "Out of memory: the host could not give scratch space.");
  }
  double F[9];
  EstimatorReport report;
  EstimatorStatus status = estimateFundamental(U, n, options, scratch, F, inliers, report);
  mxFree(scratch);
  releaseRealParts(prhs[0], U);
  if (status == kTooFewFinite) {
    mxFree(inliers);
    raiseError("tooFew", "At least 8 correspondences with finite coordinates are needed.");
  }
  if (status == kNoModel) {
    mxFree(inliers);
    raiseError("noModel",
               "No model has 8 inliers within the threshold: the points may be degenerate (all "
               "equal or collinear) or the threshold too small.");
  }

  plhs[0] = createResult(3, 3);
  double *out = mxGetPr(plhs[0]);
  for (int k = 0; k < 9; ++k) out[k] = F[k];
  if (nlhs >= 2) {
    plhs[1] = requireCreated(mxCreateLogicalMatrix(1, N));
    mxLogical *flags = mxGetLogicals(plhs[1]);
    for (mwIndex i = 0; i < N; ++i) flags[i] = inliers[i];
  }
  mxFree(inliers);
  if (nlhs >= 3) storeReport(report, &plhs[2]);
  // Last, with nothing of ours left to free: a caller may have made the warning an error.
  if (!report.determined)
    issueWarning("notDetermined",
                 "The inliers do not determine F: one homography explains nearly all of them "
                 "(a scene plane, or a camera that only rotated). See help fundest.");
}
