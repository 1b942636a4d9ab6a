// The real roots of a polynomial of low degree, for the five-point solver's polynomial in
// one unknown.
#ifndef ESSEST_REALROOTS_H
#define ESSEST_REALROOTS_H

const int kRealRootsMaxDegree = 10;

// p[0..degree]: the coefficients of p(t) = p[0] + p[1] t + ... + p[degree] t^degree, with
// p[degree] nonzero and 1 <= degree <= kRealRootsMaxDegree, all finite. Writes the distinct
// real roots in ascending order into roots and returns their number. Between consecutive
// real roots of p', p is monotone, so each such interval holds at most one root, bracketed
// by a change of sign: the roots of p' come first, from those of p'' and so on. A critical
// point where p is zero to within its rounding error is a root (a double root, or two or
// more too close to tell apart), listed once.
int realRoots(const double *p, int degree, double *roots);

#endif
