// The host interface of the gateways. Built with a host's own tools (mkoctfile --mex, the
// mex command of Octave or MATLAB), it is that host's mex.h; built by our CMake, which
// defines EPIPOLAR_OWN_MEX_API, it is our own declarations.
#ifndef MEXFRAME_MEXAPI_H
#define MEXFRAME_MEXAPI_H

#ifdef EPIPOLAR_OWN_MEX_API
#include "ownmexapi.h"
#else
#include <mex.h>
#endif

// Every host but the glnx86 form reports errors with an identifier.
#if defined(MEXAPI_GLNX86)
#define MEXFRAME_ERROR_IDENTIFIERS 0
#else
#define MEXFRAME_ERROR_IDENTIFIERS 1
#endif

// Under the interleaved complex API (mex -R2018a) a complex array's data alternates real and
// imaginary parts; otherwise its real parts are a block of their own.
#if defined(MX_HAS_INTERLEAVED_COMPLEX) && MX_HAS_INTERLEAVED_COMPLEX
#define MEXFRAME_INTERLEAVED_COMPLEX 1
#else
#define MEXFRAME_INTERLEAVED_COMPLEX 0
#endif

#endif
