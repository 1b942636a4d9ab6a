#include "sampsonerrors.h"

#include "sampsonpair.h"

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

// Two correspondences at a time; a last odd one goes through the same code in both lanes,
// so every error comes from the same instructions.
void sampsonErrors(const double *F, const double *U, ptrdiff_t N, double *out) {
  const SampsonLanes f = sampsonLanes(F);
  // Out of cache, reading U is the limit: its lines are asked for kAhead correspondences
  // (3 KB) early, which the hardware alone does not do far enough. Only lines inside U.
  const ptrdiff_t kAhead = 64;
  ptrdiff_t i = 0;
  for (; i + kAhead + 2 <= N; i += 2) {
    const char *next = reinterpret_cast<const char *>(U + 6 * (i + kAhead));
    _mm_prefetch(next, _MM_HINT_T0);
    _mm_prefetch(next + 64, _MM_HINT_T0);
    _mm_storeu_pd(out + i, sampsonPair(f, U + 6 * i, U + 6 * i + 6));
  }
  for (; i + 1 < N; i += 2) _mm_storeu_pd(out + i, sampsonPair(f, U + 6 * i, U + 6 * i + 6));
  if (i < N) _mm_store_sd(out + i, sampsonPair(f, U + 6 * i, U + 6 * i));
}

#else

void sampsonErrors(const double *F, const double *U, ptrdiff_t N, double *out) {
  sampsonErrorsPortable(F, U, N, out);
}

#endif
