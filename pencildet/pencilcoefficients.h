#ifndef PENCILDET_PENCILCOEFFICIENTS_H
#define PENCILDET_PENCILCOEFFICIENTS_H

// Writes out[n] = c_n, the coefficients of det(B + t*(A - B)) = c0 + c1*t + c2*t^2 + c3*t^3,
// for 3-by-3 matrices A and B given as nine doubles each in column-major order.
void pencilCoefficients(const double *A, const double *B, double *out);

#endif
