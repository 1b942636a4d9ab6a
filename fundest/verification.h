// A fundamental matrix scored on the correspondences by its Sampson errors (MSAC, with the
// early exits of robust/scoring.h).
#ifndef FUNDEST_VERIFICATION_H
#define FUNDEST_VERIFICATION_H

#include <stddef.h>

#include "scoring.h"

// Scores the pixel F on the 6-by-M pixel correspondences P, beginning at column `start`
// and wrapping around, with the errors of sampsonErrors. Stops early once the cost exceeds
// `bound`, or when sprt is given and rejects the model.
Verification verifyModel(const double *F, const double *P, ptrdiff_t M, ptrdiff_t start,
                         double threshold2, double bound, const Sprt *sprt);

#endif
