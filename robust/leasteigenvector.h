// The least eigenvector of a 9-by-9 normal matrix: the least-squares solution of the
// homogeneous linear systems of the eight-point and DLT fits.
#ifndef ROBUST_LEASTEIGENVECTOR_H
#define ROBUST_LEASTEIGENVECTOR_H

// Unit eigenvector of least eigenvalue of the symmetric positive semi-definite 9-by-9 A
// (row-major, both triangles; A is overwritten): inverse iteration on a Cholesky factor,
// and cyclic Jacobi rotations where the two least eigenvalues are too close for it to settle
// in a few steps. Allocation-free.
void leastEigenvector(double A[81], double v[9]);

#endif
