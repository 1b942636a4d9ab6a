#ifndef KRONROWS_DESIGNROWS_H
#define KRONROWS_DESIGNROWS_H

#include <stddef.h>

// Fills the N-by-9 column-major design matrix D from the 6-by-N correspondences U:
// D(i, 3j + k) = u2[j] * u1[k], row i being the Kronecker product u2 (x) u1 of column i,
// so that D times F(:) gives u1' * F * u2 for every correspondence. Two correspondences per
// step with SSE2 where the compiler targets it, designRowsPortable elsewhere.
void designRows(const double *U, ptrdiff_t N, double *D);

// The same in plain double arithmetic, one correspondence at a time: the same products,
// each rounded once, so bit for bit the result of the SSE2 path. Only a NaN may differ in
// sign and payload: the product of two NaNs is one of them, which one following the operand
// order the compiler chose.
void designRowsPortable(const double *U, ptrdiff_t N, double *D);

#endif
