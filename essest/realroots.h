// The real roots of a polynomial of low degree, for the five-point solver's polynomial in
// one unknown.
#ifndef ESSEST_REALROOTS_H
#define ESSEST_REALROOTS_H

const int kRealRootsMaxDegree = 10;

// p[0..degree]: the coefficients of p(t) = p[0] + p[1] t + ... + p[degree] t^degree, with
// p[degree] nonzero and 1 <= degree <= kRealRootsMaxDegree, all finite. Writes the distinct
// real roots in ascending order into roots and returns their number. A Sturm sequence counts
// the roots in an interval; bisection splits the interval until each part holds one, which
// a bracketed Halley iteration then finds. Roots closer together than the rounding of their
// place are listed once; a repeated root, which the rounding of the coefficients splits into
// close roots (or a close complex pair), may come out once or as those close roots.
int realRoots(const double *p, int degree, double *roots);

#endif
