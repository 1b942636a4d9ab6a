#include "designrows.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

void designRowsPortable(const double *U, ptrdiff_t N, double *D) {
  for (ptrdiff_t i = 0; i < N; ++i) {
    const double *u1 = U + 6 * i, *u2 = u1 + 3;
    for (ptrdiff_t j = 0; j < 3; ++j)
      for (ptrdiff_t k = 0; k < 3; ++k) D[i + N * (3 * j + k)] = u2[j] * u1[k];
  }
}

#ifdef __SSE2__

namespace {

// The nine products u2[j] * u1[k] (c = 3j + k) of the correspondences whose columns start
// at a and b, one per SSE2 lane: one multiplication per element, as the formula has it.
inline void productPair(const double *a, const double *b, __m128d products[9]) {
  __m128d a0 = _mm_loadu_pd(a), a1 = _mm_loadu_pd(a + 2), a2 = _mm_loadu_pd(a + 4);
  __m128d b0 = _mm_loadu_pd(b), b1 = _mm_loadu_pd(b + 2), b2 = _mm_loadu_pd(b + 4);
  __m128d u1[3] = {_mm_unpacklo_pd(a0, b0), _mm_unpackhi_pd(a0, b0), _mm_unpacklo_pd(a1, b1)};
  __m128d u2[3] = {_mm_unpackhi_pd(a1, b1), _mm_unpacklo_pd(a2, b2), _mm_unpackhi_pd(a2, b2)};
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) products[3 * j + k] = _mm_mul_pd(u2[j], u1[k]);
}

}  // namespace

// Two correspondences at a time: rows i and i + 1 are adjacent in every column of D, so each
// pair of products is stored at once. A last odd row goes through the same code.
void designRows(const double *U, ptrdiff_t N, double *D) {
  __m128d products[9];
  ptrdiff_t i = 0;
  for (; i + 1 < N; i += 2) {
    productPair(U + 6 * i, U + 6 * i + 6, products);
    for (ptrdiff_t c = 0; c < 9; ++c) _mm_storeu_pd(D + i + N * c, products[c]);
  }
  if (i < N) {
    productPair(U + 6 * i, U + 6 * i, products);
    for (ptrdiff_t c = 0; c < 9; ++c) _mm_store_sd(D + i + N * c, products[c]);
  }
}

#else

void designRows(const double *U, ptrdiff_t N, double *D) { designRowsPortable(U, N, D); }

#endif
