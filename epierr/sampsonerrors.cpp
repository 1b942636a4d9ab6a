#include "sampsonerrors.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void sampsonErrorsPortable(const double *F, const double *U, ptrdiff_t N, double *out) {
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u = U + 6 * i;
    double x1 = u[0], y1 = u[1], x2 = u[3], y2 = u[4];
    double l1 = (F[0] * x2 + F[3] * y2) + F[6];
    double l2 = (F[1] * x2 + F[4] * y2) + F[7];
    double l3 = (F[2] * x2 + F[5] * y2) + F[8];
    double e = l3 + (l1 * x1 + l2 * y1);
    double m1 = (F[0] * x1 + F[1] * y1) + F[2];
    double m2 = (F[3] * x1 + F[4] * y1) + F[5];
    double s = ((l1 * l1 + l2 * l2) + m1 * m1) + m2 * m2;
    out[i] = (e * e) / s;
  }
}

#ifdef __SSE2__

namespace {

inline __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }

// The errors of the correspondences whose columns start at a and b, one per SSE2 lane.
// Each lane makes exactly the operations of the formula, in its order and grouping.
inline __m128d errorPair(const __m128d f[9], const double *a, const double *b) {
  __m128d p1 = _mm_loadu_pd(a), q1 = _mm_loadu_pd(b);          // (x1, y1)
  __m128d p2 = _mm_loadu_pd(a + 3), q2 = _mm_loadu_pd(b + 3);  // (x2, y2)
  __m128d x1 = _mm_unpacklo_pd(p1, q1), y1 = _mm_unpackhi_pd(p1, q1);
  __m128d x2 = _mm_unpacklo_pd(p2, q2), y2 = _mm_unpackhi_pd(p2, q2);
  __m128d l1 = add(add(mul(f[0], x2), mul(f[3], y2)), f[6]);
  __m128d l2 = add(add(mul(f[1], x2), mul(f[4], y2)), f[7]);
  __m128d l3 = add(add(mul(f[2], x2), mul(f[5], y2)), f[8]);
  __m128d e = add(l3, add(mul(l1, x1), mul(l2, y1)));
  __m128d m1 = add(add(mul(f[0], x1), mul(f[1], y1)), f[2]);
  __m128d m2 = add(add(mul(f[3], x1), mul(f[4], y1)), f[5]);
  __m128d s = add(add(add(mul(l1, l1), mul(l2, l2)), mul(m1, m1)), mul(m2, m2));
  return _mm_div_pd(mul(e, e), s);
}

}  // namespace

// Two correspondences at a time; a last odd one goes through the same code in both lanes,
// so every error comes from the same instructions.
void sampsonErrors(const double *F, const double *U, ptrdiff_t N, double *out) {
  __m128d f[9];
  for (int k = 0; k < 9; ++k) f[k] = _mm_set1_pd(F[k]);
  // Out of cache, reading U is the limit: its lines are asked for kAhead correspondences
  // (3 KB) early, which the hardware alone does not do far enough. Only lines inside U.
  const ptrdiff_t kAhead = 64;
  ptrdiff_t i = 0;
  for (; i + kAhead + 2 <= N; i += 2) {
    const char *next = reinterpret_cast<const char *>(U + 6 * (i + kAhead));
    _mm_prefetch(next, _MM_HINT_T0);
    _mm_prefetch(next + 64, _MM_HINT_T0);
    _mm_storeu_pd(out + i, errorPair(f, U + 6 * i, U + 6 * i + 6));
  }
  for (; i + 1 < N; i += 2) _mm_storeu_pd(out + i, errorPair(f, U + 6 * i, U + 6 * i + 6));
  if (i < N) _mm_store_sd(out + i, errorPair(f, U + 6 * i, U + 6 * i));
}

#else

void sampsonErrors(const double *F, const double *U, ptrdiff_t N, double *out) {
  sampsonErrorsPortable(F, U, N, out);
}

#endif
