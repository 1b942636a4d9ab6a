// Two correspondence columns in the two lanes of SSE2 registers, for the kernels that take
// their errors two at a time: columns of U (x1 y1 w1 x2 y2 w2) or of normalised points
// (x1 y1 x2 y2).
#ifndef EPIERR_CORRESPONDENCELANES_H
#define EPIERR_CORRESPONDENCELANES_H

#ifdef __SSE2__
#include <emmintrin.h>

// Each coordinate with the column at a in the low lane and the one at b in the high lane.
struct CorrespondenceLanes {
  __m128d x1, y1, x2, y2;
};

// second: where (x2, y2) starts in a column, 3 in U and 2 in a normalised column.
inline CorrespondenceLanes correspondenceLanes(const double *a, const double *b, int second = 3) {
  __m128d p1 = _mm_loadu_pd(a), q1 = _mm_loadu_pd(b);                    // (x1, y1)
  __m128d p2 = _mm_loadu_pd(a + second), q2 = _mm_loadu_pd(b + second);  // (x2, y2)
  return {_mm_unpacklo_pd(p1, q1), _mm_unpackhi_pd(p1, q1), _mm_unpacklo_pd(p2, q2),
          _mm_unpackhi_pd(p2, q2)};
}

#endif

#endif
