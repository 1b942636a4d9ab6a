// What every gateway shares: argument checks, reading an argument's real parts, the creation
// of the result, and the host error. Each check raises the host error with a sentence saying
// what the argument must be (the host prefixes the function's name), and returns only when
// the check passes. None of them touches an argument's data.
#ifndef MEXFRAME_GATEWAY_H
#define MEXFRAME_GATEWAY_H

#include "mexapi.h"

// Raises the host error with `message`. Where the host takes identifiers, the error carries
// epipolar:<function>:<what>, the function being the name it was called by; the glnx86 form
// has only the message.
#if MEXFRAME_ERROR_IDENTIFIERS
[[noreturn]] void raiseError(const char *what, const char *message);
#else
[[noreturn]] inline void raiseError(const char *, const char *message) { mexErrMsgTxt(message); }
#endif

// Issues the host warning with `message`; the call goes on. Where the host takes
// identifiers, it carries epipolar:<function>:<what>, which callers can turn it off by; the
// glnx86 form's host has only mexWarnMsgTxt.
#if MEXFRAME_ERROR_IDENTIFIERS
void issueWarning(const char *what, const char *message);
#else
inline void issueWarning(const char *, const char *message) { mexWarnMsgTxt(message); }
#endif

// At least `count` arguments were passed.
void requireArguments(int nrhs, int count, const char *message);

// A full double array, real or complex: its real data is a plain column-major block.
void requireFullDouble(const mxArray *array, const char *message);

void requireMinElements(const mxArray *array, mwSize count, const char *message);

// U: a full double correspondence matrix with 6 rows.
void requireCorrespondences(const mxArray *U);

// A 3-by-3 matrix argument called `name`: a full double array with at least nine elements.
void requireMatrix3x3(const mxArray *array, const char *name);

// A real full double rows-by-columns matrix called `name`: "class" where it is of another
// class, sparse or complex, "size" where it has another shape, an N-d array of as many
// elements among them; its data is not read. The
// messages are printf formats whose every %s is name (at most two), formatted only on failure.
void requireRealMatrix(const mxArray *array, mwSize rows, mwSize columns, const char *name,
                       const char *classFormat, const char *sizeFormat);

// The real parts of a full double array, column-major, one double per element. Under the
// interleaved complex API those of a complex array are copied into host scratch, which
// releaseRealParts gives back; any other array's data is read in place.
#if MEXFRAME_INTERLEAVED_COMPLEX
const double *realParts(const mxArray *array);
void releaseRealParts(const mxArray *array, const double *parts);
#else
inline const double *realParts(const mxArray *array) { return mxGetPr(array); }
inline void releaseRealParts(const mxArray *, const double *) {}
#endif

// The array a host create gave; raises the host error when it gave none, rather than let a
// null pointer be written through.
mxArray *requireCreated(mxArray *array);

// The one result of a call: a new real rows-by-columns double matrix. Raises the host error
// when the host returns no matrix, rather than writing through a null pointer.
mxArray *createResult(mwSize rows, mwSize columns);

#endif
