// The SSE2 step of sampsonErrors, two correspondences in two lanes, for it and for callers
// that take the errors two at a time: F's entries are set into lanes once for all the steps.
#ifndef EPIERR_SAMPSONPAIR_H
#define EPIERR_SAMPSONPAIR_H

#ifdef __SSE2__
#include <emmintrin.h>

#include "correspondencelanes.h"

// F's nine entries, each in both lanes.
struct SampsonLanes {
  __m128d f[9];
};

inline SampsonLanes sampsonLanes(const double *F) {
  SampsonLanes s;
  for (int k = 0; k < 9; ++k) s.f[k] = _mm_set1_pd(F[k]);
  return s;
}

// The errors of the correspondences whose columns start at a and b, one per lane. Each lane
// makes exactly the operations of the formula, in its order and grouping.
inline __m128d sampsonPair(const SampsonLanes &s, const double *a, const double *b) {
  const __m128d *f = s.f;
  const CorrespondenceLanes c = correspondenceLanes(a, b);
  const __m128d x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
  __m128d l1 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(f[0], x2), _mm_mul_pd(f[3], y2)), f[6]);
  __m128d l2 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(f[1], x2), _mm_mul_pd(f[4], y2)), f[7]);
  __m128d l3 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(f[2], x2), _mm_mul_pd(f[5], y2)), f[8]);
  __m128d e = _mm_add_pd(l3, _mm_add_pd(_mm_mul_pd(l1, x1), _mm_mul_pd(l2, y1)));
  __m128d m1 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(f[0], x1), _mm_mul_pd(f[1], y1)), f[2]);
  __m128d m2 = _mm_add_pd(_mm_add_pd(_mm_mul_pd(f[3], x1), _mm_mul_pd(f[4], y1)), f[5]);
  __m128d g =
      _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(l1, l1), _mm_mul_pd(l2, l2)), _mm_mul_pd(m1, m1)),
                 _mm_mul_pd(m2, m2));
  return _mm_div_pd(_mm_mul_pd(e, e), g);
}

#endif

#endif
