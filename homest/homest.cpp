// [H, inliers, report] = homest(U, name, value, ...): a robust estimate of the homography that
// maps the first view's points to the second's, u2 ~ H * u1, from the correspondences U.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "estimatorgateway.h"
#include "gateway.h"
#include "homographyestimator.h"
#include "mexapi.h"
#include "optionparser.h"

namespace {

const char *const kReportFields[] = {
    "samples",      "models",           "local_optimisations", "inliers",
    "median_error", "rejected_samples", "unoriented_samples",  "duplicates"};
const int kFields = 8;  // all doubles

// The report into its slot (storeReportStruct says in what order).
void storeReport(const HomographyReport &r, mxArray **slot) {
  const double values[kFields] = {static_cast<double>(r.samples),
                                  static_cast<double>(r.models),
                                  static_cast<double>(r.localOptimisations),
                                  static_cast<double>(r.inliers),
                                  r.medianError,
                                  static_cast<double>(r.rejectedSamples),
                                  static_cast<double>(r.unorientedSamples),
                                  static_cast<double>(r.duplicates)};
  storeReportStruct(kReportFields, kFields, values, kFields, slot);
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: H, inliers and report.");
  requireArguments(nrhs, 1,
                   "At least one argument is needed: U, a 6-by-N double matrix of "
                   "correspondences.");
  requireCorrespondences(prhs[0]);
  EstimatorOptions options = parseOptions(nrhs, prhs, 1);
  const int kLeast = 5;
  EstimatorCall call = beginEstimate(
      prhs[0], kLeast, homographyScratchSize(static_cast<ptrdiff_t>(mxGetN(prhs[0]))));
  double H[9];
  HomographyReport report;
  HomographyStatus status =
      estimateHomography(call.U, call.N, options, call.scratch, H, call.inliers, report);
  endEstimate(prhs[0], call, status == kHomographyTooFewFinite, status == kHomographyNoModel,
              kLeast);
  storeModel(nlhs, plhs, H, call);
  if (nlhs >= 3) storeReport(report, &plhs[2]);
}
