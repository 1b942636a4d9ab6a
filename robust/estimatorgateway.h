// The host side that the robust estimators' gateways share: the count of correspondences
// checked, the scratch and the inlier flags taken from the host and given back, the kernel's
// failures raised, and the model and flags put into their slots. Included by gateways only.
#ifndef ROBUST_ESTIMATORGATEWAY_H
#define ROBUST_ESTIMATORGATEWAY_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "gateway.h"
#include "mexapi.h"

struct EstimatorCall {
  const double *U;  // the correspondences' data, from realParts
  ptrdiff_t N;
  double *scratch;
  unsigned char *inliers;
};

// For the 6-by-N prhs0 (checked already): at least `least` columns, a scratch of
// scratchDoubles doubles that the host can give, then both blocks from the host; each
// failure raises its error with nothing left behind.
inline EstimatorCall beginEstimate(const mxArray *prhs0, int least, size_t scratchDoubles) {
  mwSize N = static_cast<mwSize>(mxGetN(prhs0));
  if (N < static_cast<mwSize>(least)) {
    char message[96];
    snprintf(message, sizeof message, "At least %d correspondences are needed, got %d.", least,
             static_cast<int>(N));
    raiseError("tooFew", message);
  }
  // The scratch, in bytes, must fit a ptrdiff_t: no host gives a larger block.
  double bytes = 8.0 * static_cast<double>(scratchDoubles) + static_cast<double>(N);
  if (bytes > static_cast<double>(PTRDIFF_MAX))
    raiseError("tooLarge", "Too many correspondences for this host's memory.");
  EstimatorCall call{realParts(prhs0), static_cast<ptrdiff_t>(N), nullptr, nullptr};
  call.scratch = static_cast<double *>(mxMalloc(scratchDoubles * sizeof(double)));
  call.inliers = static_cast<unsigned char *>(mxMalloc(static_cast<size_t>(N)));
  if (!call.scratch || !call.inliers) {
    if (call.scratch) mxFree(call.scratch);
    if (call.inliers) mxFree(call.inliers);
    releaseRealParts(prhs0, call.U);
    raiseError("memory", "Out of memory: the host could not give scratch space.");
  }
  return call;
}

// After the kernel: the scratch and the data given back; where the kernel found too few
// finite correspondences or no model, the flags too, and the error raised. degenerate: the
// point sets that give the model's minimal solver nothing, for the message.
inline void endEstimate(const mxArray *prhs0, EstimatorCall &call, bool tooFewFinite, bool noModel,
                        int least, const char *degenerate = "all equal or collinear") {
  mxFree(call.scratch);
  releaseRealParts(prhs0, call.U);
  if (!tooFewFinite && !noModel) return;
  mxFree(call.inliers);
  char message[200];
  if (tooFewFinite) {
    snprintf(message, sizeof message,
             "At least %d correspondences with finite coordinates are needed.", least);
    raiseError("tooFew", message);
  }
  snprintf(message, sizeof message,
           "No model has %d inliers within the threshold: the points may be degenerate (%s) or "
           "the threshold too small.",
           least, degenerate);
  raiseError("noModel", message);
}

// The 3-by-3 model into plhs[0] and, when asked for, the 1-by-N logical flags into
// plhs[1]; the flags are given back.
inline void storeModel(int nlhs, mxArray *plhs[], const double model[9], EstimatorCall &call) {
  plhs[0] = createResult(3, 3);
  double *out = mxGetPr(plhs[0]);
  for (int k = 0; k < 9; ++k) out[k] = model[k];
  if (nlhs >= 2) {
    plhs[1] = requireCreated(mxCreateLogicalMatrix(1, static_cast<mwSize>(call.N)));
    mxLogical *flags = mxGetLogicals(plhs[1]);
    for (ptrdiff_t i = 0; i < call.N; ++i) flags[i] = call.inliers[i];
  }
  mxFree(call.inliers);
}

// The report, a 1-by-1 struct of the `fields` fields `names`, into *slot, its first `count`
// fields the doubles `values`; the caller sets any others. The struct goes into its slot
// before its fields are made, so that it is the host's, with whatever it holds, should
// making one of them fail.
inline mxArray *storeReportStruct(const char *const *names, int fields, const double *values,
                                  int count, mxArray **slot) {
  *slot = requireCreated(mxCreateStructMatrix(1, 1, fields, const_cast<const char **>(names)));
  for (int k = 0; k < count; ++k) {
    mxArray *value = createResult(1, 1);
    mxGetPr(value)[0] = values[k];
    mxSetField(*slot, 0, names[k], value);
  }
  return *slot;
}

#endif
