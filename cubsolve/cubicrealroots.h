#ifndef CUBSOLVE_CUBICREALROOTS_H
#define CUBSOLVE_CUBICREALROOTS_H

// Finds the real roots of a*x^3 + b*x^2 + c*x + d = 0, p = {a, b, c, d}, in closed form.
// Writes them to roots[0..n-1] and returns n: 1 or 3 for a cubic (three real roots, a repeated
// one listed as often as it occurs, in the order of the trigonometric formulas, unsorted);
// for a = 0 with b, c, d finite, the 0, 1 or 2 real roots of the lower-degree polynomial in
// ascending order, for coefficients of any size (scaled by a power of two, the largest to
// about 1: one below 2^-1074 times the largest is 0 then).
int cubicRealRoots(const double *p, double *roots);

#endif
