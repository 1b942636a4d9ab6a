// The Sampson error of a normalised correspondence in pixels, in the parts the fits use.
#ifndef FUNDEST_SAMPSONRESIDUAL_H
#define FUNDEST_SAMPSONRESIDUAL_H

#include "matrix3.h"
#include "normalisation.h"

// The algebraic residual e = n1' Fn n2 of the normalised n1, n2 (w = 1) under the normalised
// Fn, and in g the square of its gradient in pixels (the normalisation scales the gradient
// by s1 and s2): e^2 / g is the Sampson error in pixels, e / sqrt(g) its signed distance.
inline double sampsonResidual(const Normalisation &T, const double *Fn, const double *n1,
                              const double *n2, double &g) {
  double l[3], m[3];
  apply3(Fn, n2, l);
  applyTransposed3(Fn, n1, m);
  g = T.s1 * T.s1 * (l[0] * l[0] + l[1] * l[1]) + T.s2 * T.s2 * (m[0] * m[0] + m[1] * m[1]);
  return dot3(n1, l);
}

#endif
