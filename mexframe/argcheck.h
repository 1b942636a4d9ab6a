// Argument checks shared by every gateway. Each raises the host error with the given
// sentence (the host prefixes the function's name) and returns only when the check passes.
#ifndef MEXFRAME_ARGCHECK_H
#define MEXFRAME_ARGCHECK_H

#include "mexapi.h"

// Argument `index` (from 0) was passed.
void requireArgument(int nrhs, int index, const char *message);

// A full double array, real or complex: its real data is a plain column-major block.
void requireFullDouble(const mxArray *array, const char *message);

void requireRows(const mxArray *array, int rows, const char *message);

void requireMinElements(const mxArray *array, int count, const char *message);

#endif
