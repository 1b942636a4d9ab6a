// The oriented epipolar constraint (Chum, Werner and Matas): with every scene point in front
// of both cameras, the epipolar line F * n2 and the line e1 x n1 through the epipole e1
// (F' * e1 = 0) agree in orientation, not only up to sign, for all correspondences. A
// seven-point candidate whose lines disagree cannot come from such cameras.
#ifndef FUNDEST_ORIENTATION_H
#define FUNDEST_ORIENTATION_H

// U7: 6-by-7 correspondences (w = 1); F: 3-by-3 column-major, rank 2, for their
// coordinates. True when the seven signs of (e1 x n1) . (F * n2) agree (zeros agree with
// either). Only the relative sign is tested, so an image transformation of either view
// that flips every sign (a mirror) changes nothing.
bool consistentlyOriented(const double *U7, const double *F);

#endif
