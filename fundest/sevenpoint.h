// The minimal solver: the one to three fundamental matrices of seven correspondences.
#ifndef FUNDEST_SEVENPOINT_H
#define FUNDEST_SEVENPOINT_H

// U7: 6-by-7 correspondences (normalised, w = 1), column-major. Writes the candidates, each
// singular and of unit Frobenius norm, to Fs[0..n-1] and returns n (0 to 3). The chain:
// designRows' products, built in place, give the 7-by-9 system D f = 0, elimination its two
// null vectors A and B, pencilCoefficients the cubic det(x*B + (A - B)) and cubicRealRoots
// its real roots x, each polished by a Newton step; every root gives F = A + (x - 1) * B.
int sevenPointCandidates(const double *U7, double Fs[3][9]);

// The two-dimensional null space of the 7-by-9 column-major D by Gaussian elimination with
// complete pivoting; returns false when D has rank below 7.
bool nullSpace7x9(const double *D, double A[9], double B[9]);

#endif
