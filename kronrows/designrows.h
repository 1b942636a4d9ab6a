#ifndef KRONROWS_DESIGNROWS_H
#define KRONROWS_DESIGNROWS_H

// Fills the N-by-9 column-major design matrix D from the 6-by-N correspondences U:
// D(i, 3j + k) = u2[j] * u1[k], row i being the Kronecker product u2 (x) u1 of column i,
// so that D times F(:) gives u1' * F * u2 for every correspondence.
void designRows(const double *U, int N, double *D);

#endif
