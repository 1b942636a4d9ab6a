// Argument checks shared by every gateway. Each raises the host error with a sentence saying
// what the argument must be (the host prefixes the function's name), and returns only when
// the check passes. None of them touches an argument's data.
#ifndef MEXFRAME_ARGCHECK_H
#define MEXFRAME_ARGCHECK_H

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

#endif
