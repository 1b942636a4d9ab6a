// [E, inliers, report] = essest(U, K1, K2, name, value, ...), or essest(U, K, ...) for one
// camera: a robust estimate of the essential matrix of two calibrated views, x1' * E * x2 = 0
// for x = inv(K) * u, from the correspondences U in pixels.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "calibrationargument.h"
#include "essentialestimator.h"
#include "estimatorgateway.h"
#include "gateway.h"
#include "mexapi.h"
#include "optionparser.h"

namespace {

const char *const kReportFields[] = {"samples",   "models",       "local_optimisations",
                                     "inliers",   "median_error", "rejected_samples",
                                     "duplicates"};
const int kFields = 7;  // all doubles

// The report into its slot (storeReportStruct says in what order).
void storeReport(const EssentialReport &r, mxArray **slot) {
  const double values[kFields] = {static_cast<double>(r.samples),
                                  static_cast<double>(r.models),
                                  static_cast<double>(r.localOptimisations),
                                  static_cast<double>(r.inliers),
                                  r.medianError,
                                  static_cast<double>(r.rejectedSamples),
                                  static_cast<double>(r.duplicates)};
  storeReportStruct(kReportFields, kFields, values, kFields, slot);
}

}  // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
  if (nlhs > 3) raiseError("outputs", "At most three outputs: E, inliers and report.");
  requireArguments(nrhs, 2,
                   "At least two arguments are needed: U, a 6-by-N double matrix of "
                   "correspondences, and K, the cameras' 3-by-3 calibration.");
  requireCorrespondences(prhs[0]);
  // A third argument that is text begins the options: both views share K1.
  const bool shared = nrhs < 3 || mxIsChar(prhs[2]);
  const char *name1 = shared ? "K" : "K1";
  requireCalibrationShape(prhs[1], name1);
  if (!shared) requireCalibrationShape(prhs[2], "K2");
  EstimatorOptions options = parseOptions(nrhs, prhs, shared ? 2 : 3);
  const int kLeast = 5;
  if (mxGetN(prhs[0]) < static_cast<mwSize>(kLeast))
    beginEstimate(prhs[0], kLeast, 0);  // raises the error of too few correspondences
  double K1[9], K2[9];
  requireCalibrationValues(prhs[1], name1, K1);
  requireCalibrationValues(prhs[shared ? 1 : 2], shared ? name1 : "K2", K2);
  EstimatorCall call =
      beginEstimate(prhs[0], kLeast, essentialScratchSize(static_cast<ptrdiff_t>(mxGetN(prhs[0]))));
  double E[9];
  EssentialReport report;
  EssentialStatus status =
      estimateEssential(call.U, call.N, K1, K2, options, call.scratch, E, call.inliers, report);
  endEstimate(prhs[0], call, status == kEssentialTooFewFinite, status == kEssentialNoModel, kLeast);
  storeModel(nlhs, plhs, E, call);
  if (nlhs >= 3) storeReport(report, &plhs[2]);
}
