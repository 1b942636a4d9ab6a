#include "oracle.h"

bool isFullDouble(const mxArray *a) { return mxIsDouble(a) && !mxIsSparse(a); }

int elementCount(const mxArray *a) { return mxGetM(a) * mxGetN(a); }
