#include "mexapi.h"

// The interface version the host checks before it calls mexFunction.
const char *mexVersion(void) { return "MATLAB R12 native"; }
