// The name-value options of fundest.
#ifndef FUNDEST_FUNDESTOPTIONS_H
#define FUNDEST_FUNDESTOPTIONS_H

#include "estimator.h"
#include "mexapi.h"

// The defaults, then each pair prhs[first], prhs[first + 1], ... in turn; names are
// case-insensitive. Raises the host error for an odd count, an unknown name or a bad value.
EstimatorOptions parseOptions(int nrhs, const mxArray *prhs[], int first);

#endif
