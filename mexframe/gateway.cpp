/*
 * Turns failed preconditions into host errors tagged with a short category, and wraps the host
 * calls that read real parts and create results. The checks report through raiseError, which does
 * not return, so code after a check can rely on its condition.
 */
#include "gateway.h"

#include <stdio.h>

#if MEXFRAME_ERROR_IDENTIFIERS
void raiseError(const char *what, const char *message) {
  const char *name = mexFunctionName();
  char identifier[128];
  // For a call by the name kronrows and what "rows" this gives epipolar:kronrows:rows; a null name
  // leaves the middle part empty, and snprintf cuts off anything past 127 characters.
  snprintf(identifier, sizeof identifier, "epipolar:%s:%s", name ? name : "", what);
  // Going through "%s" keeps a percent sign in message from being read as a conversion.
  mexErrMsgIdAndTxt(identifier, "%s", message);
  __builtin_unreachable();  // not every host's mex.h says that it does not return
}

void issueWarning(const char *what, const char *message) {
  const char *name = mexFunctionName();
  char identifier[128];
  snprintf(identifier, sizeof identifier, "epipolar:%s:%s", name ? name : "", what);
  mexWarnMsgIdAndTxt(identifier, "%s", message);
}
#endif

void requireArguments(int nrhs, int count, const char *message) {
  if (nrhs < count) raiseError("arguments", message);
}

void requireFullDouble(const mxArray *array, const char *message) {
  if (!mxIsDouble(array) || mxIsSparse(array)) raiseError("class", message);
}

void requireMinElements(const mxArray *array, mwSize count, const char *message) {
  if (static_cast<mwSize>(mxGetNumberOfElements(array)) < count) raiseError("elements", message);
}

// A 6-by-0 matrix passes, and so does a complex one.
void requireCorrespondences(const mxArray *U) {
  requireFullDouble(U, "U must be a full double matrix.");
  if (mxGetM(U) != 6)
    raiseError("rows", "U must have 6 rows: x1, y1, w1, x2, y2, w2 of each correspondence.");
}

void requireMatrix3x3(const mxArray *array, const char *name) {
  // The message is only formatted on failure: valid calls stay cheap.
  char message[96];
  if (!mxIsDouble(array) || mxIsSparse(array)) {
    snprintf(message, sizeof message, "%s must be a full double matrix.", name);
    raiseError("class", message);
  }
  // Only the count is tested: a 1-by-9 or 4-by-4 array passes too.
  if (static_cast<mwSize>(mxGetNumberOfElements(array)) < 9) {
    snprintf(message, sizeof message, "%s must have at least nine elements (a 3-by-3 matrix).",
             name);
    raiseError("elements", message);
  }
}

void requireRealMatrix(const mxArray *array, mwSize rows, mwSize columns, const char *name,
                       const char *classFormat, const char *sizeFormat) {
  char message[160];
  if (!mxIsDouble(array) || mxIsSparse(array) || mxIsComplex(array)) {
    // name is passed twice to serve formats with two %s; a surplus argument is ignored.
    snprintf(message, sizeof message, classFormat, name, name);
    raiseError("class", message);
  }
  // mxGetN multiplies the trailing sizes, so without the dimension test a 3-by-1-by-3 array would
  // pass as 3-by-3.
  if (mxGetNumberOfDimensions(array) != 2 || static_cast<mwSize>(mxGetM(array)) != rows ||
      static_cast<mwSize>(mxGetN(array)) != columns) {
    snprintf(message, sizeof message, sizeFormat, name, name);
    raiseError("size", message);
  }
}

#if MEXFRAME_INTERLEAVED_COMPLEX
const double *realParts(const mxArray *array) {
  if (!mxIsComplex(array)) return mxGetDoubles(array);
  size_t n = mxGetNumberOfElements(array);
  // An empty array still asks for one double, so a null result means that the allocation failed.
  double *parts = static_cast<double *>(mxMalloc((n ? n : 1) * sizeof(double)));
  if (!parts) raiseError("memory", "Out of memory: the host could not give scratch space.");
  const mxComplexDouble *values = mxGetComplexDoubles(array);
  for (size_t i = 0; i < n; ++i) parts[i] = values[i].real;
  return parts;
}

void releaseRealParts(const mxArray *array, const double *parts) {
  // Complexity decides whether parts was allocated, so array must be the one given to realParts; a
  // real array's data stays with the host.
  if (mxIsComplex(array)) mxFree(const_cast<double *>(parts));
}
#endif

mxArray *requireCreated(mxArray *array) {
  if (!array) raiseError("memory", "Out of memory: the host could not create the result.");
  return array;
}

mxArray *createResult(mwSize rows, mwSize columns) {
  return requireCreated(mxCreateDoubleMatrix(rows, columns, mxREAL));
}
