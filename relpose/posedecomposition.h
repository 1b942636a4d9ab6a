// The four camera motions an essential matrix stands for. Matrices are nine doubles in
// column-major order, M[r + 3c] = M(r, c).
#ifndef RELPOSE_POSEDECOMPOSITION_H
#define RELPOSE_POSEDECOMPOSITION_H

// E follows x1' * E * x2 = 0 for calibrated points x1, x2 of the two views, so that
// E ~ (skew(t) * R)' when camera 1 is [I | 0] and camera 2 is [R | t]. E need not be
// essential: its nearest essential matrix (singular values 1, 1, 0) is decomposed. Every
// (rotation[i], sign * t) with i = 0, 1 and sign = +1, -1 gives that matrix up to scale and
// sign; rotation[1] is rotation[0] turned half a turn about t (the twisted pair). Each
// rotation has determinant +1, t has unit norm.
struct PoseCandidates {
  double rotation[2][9];
  double t[3];
};

// E must be finite and not all zero. E and any nonzero multiple of it by a power of two, or
// its negation, give the same bits: E is divided by its first entry of largest magnitude
// before the decomposition.
void decomposeEssential(const double E[9], PoseCandidates &candidates);

#endif
