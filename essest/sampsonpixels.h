// The Sampson error in pixels of a calibrated correspondence under an essential matrix: that
// of the pixels under F = inv(K1)' * E * inv(K2), from the calibrated points alone. The
// algebraic residual x1' E x2 is u1' F u2, and the gradient in pixels of u1 is the first two
// entries of inv(K1)' * (E x2), of u2 those of inv(K2)' * (E' x1).
#ifndef ESSEST_SAMPSONPIXELS_H
#define ESSEST_SAMPSONPIXELS_H

#include "calibration.h"

// The first two rows of inv(K)' of both cameras: (a, 0, 0; b, d, 0).
struct PixelGradients {
  double a1, b1, d1, a2, b2, d2;
};

inline PixelGradients pixelGradientsOf(const Calibration &cal) {
  const double *A = cal.one.inverse, *B = cal.two.inverse;
  return PixelGradients{A[0], A[3], A[4], B[0], B[3], B[4]};
}

// The residual e = x1' E x2 of the calibrated x = (x1, y1, x2, y2); g, the square of its
// gradient in pixels; l = E x2 and m = E' x1 for the derivatives; gl, gm their pixel parts.
struct SampsonParts {
  double e, g;
  double l[3], m[3];
  double gl[2], gm[2];
};

inline void sampsonParts(const PixelGradients &G, const double E[9], const double *x,
                         SampsonParts &s) {
  const double x1[3] = {x[0], x[1], 1}, x2[3] = {x[2], x[3], 1};
  for (int r = 0; r < 3; ++r) s.l[r] = E[r] * x2[0] + E[r + 3] * x2[1] + E[r + 6] * x2[2];
  for (int c = 0; c < 3; ++c)
    s.m[c] = E[3 * c] * x1[0] + E[3 * c + 1] * x1[1] + E[3 * c + 2] * x1[2];
  s.e = x1[0] * s.l[0] + x1[1] * s.l[1] + s.l[2];
  s.gl[0] = G.a1 * s.l[0], s.gl[1] = G.b1 * s.l[0] + G.d1 * s.l[1];
  s.gm[0] = G.a2 * s.m[0], s.gm[1] = G.b2 * s.m[0] + G.d2 * s.m[1];
  s.g = s.gl[0] * s.gl[0] + s.gl[1] * s.gl[1] + s.gm[0] * s.gm[0] + s.gm[1] * s.gm[1];
}

// The Sampson error in pixels squared.
inline double sampsonPixels(const PixelGradients &G, const double E[9], const double *x) {
  SampsonParts s;
  sampsonParts(G, E, x, s);
  return s.e * s.e / s.g;
}

#endif
