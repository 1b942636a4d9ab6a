// What every gateway shares: argument checks and the creation of the result. Each check raises the
// host error with a sentence saying what the argument must be (the host prefixes the function's
// name), and returns only when the check passes. None of them touches an argument's data.
#ifndef MEXFRAME_GATEWAY_H
#define MEXFRAME_GATEWAY_H

#include "mexapi.h"

// At least `count` arguments were passed.
void requireArguments(int nrhs, int count, const char *message);

// A full double array, real or complex: its real data is a plain column-major block.
void requireFullDouble(const mxArray *array, const char *message);

void requireMinElements(const mxArray *array, int count, const char *message);

// U: a full double correspondence matrix with 6 rows.
void requireCorrespondences(const mxArray *U);

// A 3-by-3 matrix argument called `name`: a full double array with at least nine elements.
void requireMatrix3x3(const mxArray *array, const char *name);

// The array a host create gave; raises the host error when it gave none, rather than let a
// null pointer be written through.
mxArray *requireCreated(mxArray *array);

// The one result of a call: a new real rows-by-columns double matrix. Raises the host error
// when the host returns no matrix, rather than writing through a null pointer.
mxArray *createResult(int rows, int columns);

#endif
