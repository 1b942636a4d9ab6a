// A camera's calibration matrix as an argument, checked alike by every gateway that takes
// one: its class and shape first, then, where the gateway's other checks allow reading its
// data, its values. Header only: the functions that take no calibration do not carry it.
#ifndef MEXFRAME_CALIBRATIONARGUMENT_H
#define MEXFRAME_CALIBRATIONARGUMENT_H

#include <math.h>
#include <stdio.h>

#include "gateway.h"
#include "mexapi.h"

// K, called `name`: a real full double 3-by-3 matrix ("class", "size"); its data is not read.
inline void requireCalibrationShape(const mxArray *K, const char *name) {
  requireRealMatrix(K, 3, 3, name, "%s must be a real full double 3-by-3 matrix.",
                    "%s must be 3-by-3, a camera's calibration matrix.");
}

// Its values ("calibration"): finite, upper triangular (exact zeros below the diagonal),
// K(3,3) exactly 1, nonzero focal entries K(1,1) and K(2,2); copied into k, column-major.
inline void requireCalibrationValues(const mxArray *K, const char *name, double k[9]) {
  const double *data = mxGetPr(K);
  for (int e = 0; e < 9; ++e) k[e] = data[e];
  char message[128];
  for (int e = 0; e < 9; ++e)
    if (!isfinite(k[e])) {
      snprintf(message, sizeof message, "%s must be finite.", name);
      raiseError("calibration", message);
    }
  if (k[1] != 0 || k[2] != 0 || k[5] != 0) {
    snprintf(message, sizeof message,
             "%s must be upper triangular: K(2,1), K(3,1) and K(3,2) exactly 0.", name);
    raiseError("calibration", message);
  }
  if (k[8] != 1) {
    snprintf(message, sizeof message, "%s(3,3) must be exactly 1.", name);
    raiseError("calibration", message);
  }
  if (k[0] == 0 || k[4] == 0) {
    snprintf(message, sizeof message, "%s is singular: K(1,1) and K(2,2) must not be 0.", name);
    raiseError("calibration", message);
  }
}

#endif
