#ifndef EPIERR_SAMPSONERRORS_H
#define EPIERR_SAMPSONERRORS_H

#include <stddef.h>

// Writes out[i] = e^2 / (l1^2 + l2^2 + m1^2 + m2^2), the Sampson error of correspondence i
// of the 6-by-N matrix U against the 3-by-3 column-major F, where e = u1' * F * u2,
// l = F * u2 and m = F' * u1, with u1 = (x1, y1, 1) and u2 = (x2, y2, 1): rows 2 and 5 of U
// (w1, w2) are never read. Two correspondences per step with SSE2 where the compiler targets
// it, sampsonErrorsPortable elsewhere.
void sampsonErrors(const double *F, const double *U, ptrdiff_t N, double *out);

// The same in plain double arithmetic, one correspondence at a time, with the operations,
// order and grouping of each SSE2 lane, each rounded once: bit for bit that path's result.
// Only a NaN may differ in sign and payload: where two NaNs meet in one operation, which one
// comes out follows the operand order the compiler chose.
void sampsonErrorsPortable(const double *F, const double *U, ptrdiff_t N, double *out);

#endif
