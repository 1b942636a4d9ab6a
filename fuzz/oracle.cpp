#include "oracle.h"

__attribute__((weak)) std::vector<std::string> optionNames() { return {}; }

bool isFullDouble(const mxArray *a) { return mxIsDouble(a) && !mxIsSparse(a); }

mwSize elementCount(const mxArray *a) { return mxGetM(a) * mxGetN(a); }
