// Exact repeats of one correspondence. Copies would each count as a vote of their own, so
// that one point repeated often enough outweighs every distinct correspondence and drags F
// through it; the estimator samples and scores each distinct correspondence once.
#ifndef ROBUST_DUPLICATES_H
#define ROBUST_DUPLICATES_H

#include <stddef.h>

// Compacts the 6-by-M pixel correspondences P (rows x1 y1 . x2 y2 .) in place to the first
// occurrence of each distinct (x1, y1, x2, y2), in their order, and returns how many there
// are. scratch: scratchSize doubles, at least M, for an open-addressing hash table
// (expected O(M), no sorting).
ptrdiff_t removeDuplicates(double *P, ptrdiff_t M, double *scratch, size_t scratchSize);

#endif
