// Two correspondence columns of U (x1 y1 w1 x2 y2 w2) in the two lanes of SSE2 registers, for
// the kernels that take their errors two at a time.
#ifndef EPIERR_CORRESPONDENCELANES_H
#define EPIERR_CORRESPONDENCELANES_H

#ifdef __SSE2__
#include <emmintrin.h>

// Each coordinate with the column at a in the low lane and the one at b in the high lane.
struct CorrespondenceLanes {
  __m128d x1, y1, x2, y2;
};

inline CorrespondenceLanes correspondenceLanes(const double *a, const double *b) {
  __m128d p1 = _mm_loadu_pd(a), q1 = _mm_loadu_pd(b);          // (x1, y1)
  __m128d p2 = _mm_loadu_pd(a + 3), q2 = _mm_loadu_pd(b + 3);  // (x2, y2)
  return {_mm_unpacklo_pd(p1, q1), _mm_unpackhi_pd(p1, q1), _mm_unpacklo_pd(p2, q2),
          _mm_unpackhi_pd(p2, q2)};
}

#endif

#endif
