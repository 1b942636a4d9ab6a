#include "transfererrors.h"

#ifdef __SSE2__
#include <emmintrin.h>

#include "correspondencelanes.h"
#endif

void transferErrorsPortable(const double *H, const double *U, int count, double *errors) {
  for (int k = 0; k < count; ++k) {
    const double *u = U + 6 * k;
    double x = (H[0] * u[0] + H[3] * u[1]) + H[6];
    double y = (H[1] * u[0] + H[4] * u[1]) + H[7];
    double w = (H[2] * u[0] + H[5] * u[1]) + H[8];
    // (u2 w - x) / w without the division of each coordinate.
    double dx = u[3] * w - x, dy = u[4] * w - y;
    errors[k] = (dx * dx + dy * dy) / (w * w);
  }
}

#ifdef __SSE2__

namespace {

inline __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }

// The errors of the correspondences whose columns start at a and b, one per SSE2 lane, each
// lane with exactly the operations of the portable loop, in its order and grouping.
inline __m128d errorPair(const __m128d h[9], const double *a, const double *b) {
  const CorrespondenceLanes c = correspondenceLanes(a, b);
  const __m128d x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
  __m128d x = add(add(mul(h[0], x1), mul(h[3], y1)), h[6]);
  __m128d y = add(add(mul(h[1], x1), mul(h[4], y1)), h[7]);
  __m128d w = add(add(mul(h[2], x1), mul(h[5], y1)), h[8]);
  __m128d dx = _mm_sub_pd(mul(x2, w), x), dy = _mm_sub_pd(mul(y2, w), y);
  return _mm_div_pd(add(mul(dx, dx), mul(dy, dy)), mul(w, w));
}

}  // namespace

// Two correspondences at a time; a last odd one goes through the same code in both lanes.
void transferErrors(const double *H, const double *U, int count, double *errors) {
  __m128d h[9];
  for (int e = 0; e < 9; ++e) h[e] = _mm_set1_pd(H[e]);
  int k = 0;
  for (; k + 1 < count; k += 2) _mm_storeu_pd(errors + k, errorPair(h, U + 6 * k, U + 6 * k + 6));
  if (k < count) _mm_store_sd(errors + k, errorPair(h, U + 6 * k, U + 6 * k));
}

#else

void transferErrors(const double *H, const double *U, int count, double *errors) {
  transferErrorsPortable(H, U, count, errors);
}

#endif
