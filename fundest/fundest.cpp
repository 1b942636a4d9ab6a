// [F, inliers, report] = fundest(U, name, value, ...): a robust estimate of the fundamental
// matrix of two views from the correspondences U.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "estimator.h"
#include "estimatorgateway.h"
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

// The report into its slot (storeReportStruct says in what order).
void storeReport(const EstimatorReport &r, mxArray **slot) {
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
  storeReportStruct(kReportFields, kCountFields + 1, values, kCountFields, slot);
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
  const int kLeast = 8;
  EstimatorCall call =
      beginEstimate(prhs[0], kLeast, estimatorScratchSize(static_cast<ptrdiff_t>(mxGetN(prhs[0]))));
  double F[9];
  EstimatorReport report;
  EstimatorStatus status =
      estimateFundamental(call.U, call.N, options, call.scratch, F, call.inliers, report);
  // Noise-free points that one homography maps exactly make every seven rank-deficient.
  endEstimate(prhs[0], call, status == kTooFewFinite, status == kNoModel, kLeast,
              "all equal, collinear, or on one plane without noise");
  storeModel(nlhs, plhs, F, call);
  if (nlhs >= 3) storeReport(report, &plhs[2]);
  // Last, with nothing of ours left to free: a caller may have made the warning an error.
  if (!report.determined)
    issueWarning("notDetermined",
                 "The inliers do not determine F: one homography explains nearly all of them "
                 "(a scene plane, or a camera that only rotated). See help fundest.");
}
