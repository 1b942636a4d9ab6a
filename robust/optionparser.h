// The host side of the options every robust estimator takes (Threshold, Confidence,
// MaxSamples, Seed as name-value pairs): included by the estimators' gateways only.
#ifndef ROBUST_OPTIONPARSER_H
#define ROBUST_OPTIONPARSER_H

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "estimatoroptions.h"
#include "gateway.h"
#include "mexapi.h"

namespace optionsdetail {

enum Option { kThreshold, kConfidence, kMaxSamples, kSeed, kUnknown };
const char *const kNames[] = {"Threshold", "Confidence", "MaxSamples", "Seed"};

inline bool sameIgnoringCase(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

inline Option optionNamed(const mxArray *name, char *text, mwSize size) {
  if (!mxIsChar(name)) raiseError("optionName", "Option names must be text, such as 'Threshold'.");
  // Too long to be one of ours. Hosts differ in what they leave in text then (Octave copies
  // nothing), so the message gives the name's length rather than text.
  if (mxGetString(name, text, size) != 0) return kUnknown;
  // A NUL inside the name ends the copy early: 'Threshold' followed by NUL and more text is
  // another name, not Threshold.
  if (strlen(text) != static_cast<size_t>(mxGetNumberOfElements(name))) {
    raiseError("optionName",
               "Unknown option: the name holds a NUL character; the options are Threshold, "
               "Confidence, MaxSamples, Seed.");
  }
  for (int k = 0; k < 4; ++k)
    if (sameIgnoringCase(text, kNames[k])) return static_cast<Option>(k);
  return kUnknown;
}

[[noreturn]] inline void badValue(Option option, const char *rule) {
  char message[160];
  snprintf(message, sizeof message, "%s must be %s.", kNames[option], rule);
  raiseError("optionValue", message);
}

// A real or complex full double with one element; its real part. A value of another class
// is told so by its class name, as the rule alone would leave the caller guessing why
// single(1.5) is no positive scalar.
inline double scalarValue(const mxArray *value, Option option, const char *rule) {
  if (!mxIsDouble(value) || mxIsSparse(value)) {
    char message[200];
    snprintf(message, sizeof message, "%s must be %s, of class double: got %s%s.", kNames[option],
             rule, mxIsSparse(value) ? "sparse " : "", mxGetClassName(value));
    raiseError("optionValue", message);
  }
  if (mxGetNumberOfElements(value) != 1) badValue(option, rule);
  const double *parts = realParts(value);
  double real = parts[0];
  releaseRealParts(value, parts);
  return real;
}

}  // namespace optionsdetail

// The defaults, then each pair prhs[first], prhs[first + 1], ... in turn; names are
// case-insensitive. Raises the host error for an odd count, an unknown name or a bad value.
inline EstimatorOptions parseOptions(int nrhs, const mxArray *prhs[], int first) {
  using namespace optionsdetail;
  EstimatorOptions options{1.5, 0.99, 10000, 0};
  if ((nrhs - first) % 2 != 0)
    raiseError("optionPairs", "Options come in name-value pairs: a value is missing.");
  for (int k = first; k + 1 < nrhs; k += 2) {
    char name[32];
    Option option = optionNamed(prhs[k], name, sizeof name);
    const mxArray *value = prhs[k + 1];
    switch (option) {
      case kThreshold: {
        const char *rule = "a positive finite scalar (pixels)";
        double t = scalarValue(value, option, rule);
        if (!(t > 0) || !isfinite(t)) badValue(option, rule);
        options.threshold = t;
        break;
      }
      case kConfidence: {
        const char *rule = "a scalar between 0 and 1, both excluded";
        double c = scalarValue(value, option, rule);
        if (!(c > 0 && c < 1)) badValue(option, rule);
        options.confidence = c;
        break;
      }
      case kMaxSamples: {
        const char *rule = "a whole number from 1 to 2147483647";
        double m = scalarValue(value, option, rule);
        if (!(m >= 1 && m <= 2147483647.0) || m != floor(m)) badValue(option, rule);
        options.maxSamples = static_cast<int>(m);
        break;
      }
      case kSeed: {
        const char *rule = "a whole number from 0 to 4294967295";
        double s = scalarValue(value, option, rule);
        if (!(s >= 0 && s <= 4294967295.0) || s != floor(s)) badValue(option, rule);
        options.seed = static_cast<unsigned>(s);
        break;
      }
      default: {
        char message[128];
        mwSize length = static_cast<mwSize>(mxGetNumberOfElements(prhs[k]));
        if (length >= static_cast<mwSize>(sizeof name))
          snprintf(message, sizeof message,
                   "Unknown option, a name of %lld characters: the options are Threshold, "
                   "Confidence, MaxSamples, Seed.",
                   static_cast<long long>(length));
        else
          snprintf(message, sizeof message,
                   "Unknown option '%s': the options are Threshold, Confidence, MaxSamples, Seed.",
                   name);
        raiseError("optionName", message);
      }
    }
  }
  return options;
}

#endif
