// The sum of x[n] * y[n] over a block, in the order of two two-lane SIMD accumulators: a
// takes n = 0, 1 (mod 4), b takes n = 2, 3, then a + b lane by lane, a last odd term goes to
// the first lane, and the two lanes are added. The SSE2 path and the portable one perform
// the same roundings in the same order, so they give the same bits.
#ifndef FUNDEST_PAIREDDOT_H
#define FUNDEST_PAIREDDOT_H

#ifdef __SSE2__
#include <emmintrin.h>
#endif

inline double pairedDotPortable(const double *x, const double *y, int count) {
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  int n = 0;
  for (; n + 3 < count; n += 4) {
    a0 += x[n] * y[n];
    a1 += x[n + 1] * y[n + 1];
    b0 += x[n + 2] * y[n + 2];
    b1 += x[n + 3] * y[n + 3];
  }
  if (n + 1 < count) {
    a0 += x[n] * y[n];
    a1 += x[n + 1] * y[n + 1];
    n += 2;
  }
  double s0 = a0 + b0, s1 = a1 + b1;
  if (n < count) s0 += x[n] * y[n];
  return s0 + s1;
}

#ifdef __SSE2__
inline double pairedDotSse2(const double *x, const double *y, int count) {
  __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd();
  int n = 0;
  for (; n + 3 < count; n += 4) {
    a = _mm_add_pd(a, _mm_mul_pd(_mm_loadu_pd(x + n), _mm_loadu_pd(y + n)));
    b = _mm_add_pd(b, _mm_mul_pd(_mm_loadu_pd(x + n + 2), _mm_loadu_pd(y + n + 2)));
  }
  if (n + 1 < count) {
    a = _mm_add_pd(a, _mm_mul_pd(_mm_loadu_pd(x + n), _mm_loadu_pd(y + n)));
    n += 2;
  }
  double s[2];
  _mm_storeu_pd(s, _mm_add_pd(a, b));
  if (n < count) s[0] += x[n] * y[n];
  return s[0] + s[1];
}
// The same sum for x and y 16-byte aligned: the loads can then be operands of the products,
// and with count a constant the loop unrolls without its tests.
inline double pairedDotAlignedSse2(const double *x, const double *y, int count) {
  __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd();
  int n = 0;
  for (; n + 3 < count; n += 4) {
    a = _mm_add_pd(a, _mm_mul_pd(_mm_load_pd(x + n), _mm_load_pd(y + n)));
    b = _mm_add_pd(b, _mm_mul_pd(_mm_load_pd(x + n + 2), _mm_load_pd(y + n + 2)));
  }
  if (n + 1 < count) {
    a = _mm_add_pd(a, _mm_mul_pd(_mm_load_pd(x + n), _mm_load_pd(y + n)));
    n += 2;
  }
  double s[2];
  _mm_storeu_pd(s, _mm_add_pd(a, b));
  if (n < count) s[0] += x[n] * y[n];
  return s[0] + s[1];
}
#endif

inline double pairedDot(const double *x, const double *y, int count) {
#ifdef __SSE2__
  return pairedDotSse2(x, y, count);
#else
  return pairedDotPortable(x, y, count);
#endif
}

// x and y 16-byte aligned.
inline double pairedDotAligned(const double *x, const double *y, int count) {
#ifdef __SSE2__
  return pairedDotAlignedSse2(x, y, count);
#else
  return pairedDotPortable(x, y, count);
#endif
}

#endif
