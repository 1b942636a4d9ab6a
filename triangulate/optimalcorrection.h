// The two-view optimal correction: the pair of image points nearest to a correspondence, in
// the sum of squared distances in both images, that meets the epipolar constraint exactly.
#ifndef TRIANGULATE_OPTIMALCORRECTION_H
#define TRIANGULATE_OPTIMALCORRECTION_H

// Moves (x1, y1) and (x2, y2) onto u1' * F * u2 = 0 (F 3-by-3 column-major, any non-zero
// scale) by the least total squared displacement: three iterations of Lindstrom's
// iterative solution, each meeting the constraint exactly; for displacements small beside
// the distances to the epipoles, as pixel noise is, the third changes nothing. A pair
// whose epipolar lines both vanish (both points at the epipoles) is left as it is.
void correctPair(const double F[9], double &x1, double &y1, double &x2, double &y2);

#endif
