// The robust estimators' options as their oracles read them, from the documented rules: the
// arguments from prhs[first] on (1 unless told) come in pairs of a known name (any case, no NUL in
// it) and a full double scalar that fits it.
#ifndef FUZZ_OPTIONSORACLE_H
#define FUZZ_OPTIONSORACLE_H

#include <math.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "estimatoroptions.h"
#include "oracle.h"

// The names the fuzzer puts into char arguments now and then: the four in various cases,
// and a prefix that is none of them.
inline std::vector<std::string> estimatorOptionNames() {
  return {"Threshold", "confidence", "MAXSAMPLES", "Seed", "Thresh"};
}

// The defaults, then each pair; false when a pair breaks a rule.
inline bool readEstimatorOptions(int nrhs, const mxArray *prhs[], EstimatorOptions &o,
                                 int first = 1) {
  o = EstimatorOptions{1.5, 0.99, 10000, 0};
  if ((nrhs - first) % 2) return false;
  for (int k = first; k < nrhs; k += 2) {
    char name[32];
    if (!mxIsChar(prhs[k]) || mxGetString(prhs[k], name, sizeof name)) return false;
    if (strlen(name) != static_cast<size_t>(elementCount(prhs[k]))) return false;  // a NUL in it
    if (!isFullDouble(prhs[k + 1]) || elementCount(prhs[k + 1]) != 1) return false;
    double v = mxGetPr(prhs[k + 1])[0];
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

#endif
