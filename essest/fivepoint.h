// The five-point relative orientation of two calibrated views: the essential matrices E
// with x1' * E * x2 = 0 for five correspondences of calibrated points (x = inv(K) * u).
#ifndef ESSEST_FIVEPOINT_H
#define ESSEST_FIVEPOINT_H

const int kFivePointMaxSolutions = 10;

// x1[k], x2[k]: the k-th correspondence's calibrated points (x, y), the third coordinate 1.
// Writes the real solutions, each of unit Frobenius norm, column-major, into E (9 doubles
// each) and returns their number (0 to 10). E lies in the null space of the five epipolar
// constraints; of it, the cubic constraints det(E) = 0 and 2 E E' E - trace(E E') E = 0 keep
// ten points (complex ones among them), the eigenvalues of the action of one unknown on the
// quotient ring, which Gauss-Jordan elimination of the ten cubics gives directly: the real
// roots of its characteristic polynomial, each then polished on the eigenvector equations.
int fivePointEssential(const double x1[5][2], const double x2[5][2],
                       double E[kFivePointMaxSolutions][9]);

#endif
