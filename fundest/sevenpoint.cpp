#include "sevenpoint.h"

#include <math.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "cubicrealroots.h"
#include "matrix3.h"
#include "pencilcoefficients.h"

namespace {

// Scales v to unit norm by one division; false when its norm is 0 or not finite.
bool normaliseByReciprocal(double v[9]) {
  double norm = frobeniusNorm(v);
  if (!(norm > 0) || !isfinite(norm)) return false;
  double inverse = 1 / norm;
  for (int k = 0; k < 9; ++k) v[k] *= inverse;
  return true;
}

// Null vectors of the 7-by-9 upper-trapezoidal rows (row[r][r] the pivots, inversePivot
// their reciprocals), unknown column[c] standing in column c: back substitution with
// unknown 7 or 8 set to 1 and the other to 0.
bool backSubstitute(double *const row[7], const double inversePivot[7], const int column[9],
                    double A[9], double B[9]) {
  double x[2][9];
#ifdef __SSE2__
  // A in the low lane, B in the high one: each lane the scalar loop's operations.
  __m128d y[9];
  y[7] = _mm_set_pd(0, 1);
  y[8] = _mm_set_pd(1, 0);
  const __m128d sign = _mm_set1_pd(-0.0);
  for (int r = 6; r >= 0; --r) {
    const double *w = row[r];
    __m128d sum =
        _mm_add_pd(_mm_mul_pd(y[7], _mm_set1_pd(w[7])), _mm_mul_pd(y[8], _mm_set1_pd(w[8])));
    for (int c = r + 1; c < 7; ++c) sum = _mm_add_pd(sum, _mm_mul_pd(_mm_set1_pd(w[c]), y[c]));
    y[r] = _mm_mul_pd(_mm_xor_pd(sum, sign), _mm_set1_pd(inversePivot[r]));
  }
  for (int c = 0; c < 9; ++c) {
    _mm_storel_pd(&x[0][c], y[c]);
    _mm_storeh_pd(&x[1][c], y[c]);
  }
#else
  for (int free = 0; free < 2; ++free) {
    double *z = x[free];
    z[7] = free == 0;
    z[8] = free == 1;
    for (int r = 6; r >= 0; --r) {
      double sum = z[7] * row[r][7] + z[8] * row[r][8];
      for (int c = r + 1; c < 7; ++c) sum += row[r][c] * z[c];
      z[r] = -sum * inversePivot[r];
    }
  }
#endif
  double *out[2] = {A, B};
  for (int free = 0; free < 2; ++free) {
    for (int c = 0; c < 9; ++c) out[free][column[c]] = x[free][c];
    if (!normaliseByReciprocal(out[free])) return false;
  }
  return true;
}

// A pivot this far below the largest entry of D means the columns taken so far are nearly
// dependent: complete pivoting then picks other columns.
const double kPivotRatio = 1e-6;
// Rank below 7: the largest remaining entry is this small beside the largest of D.
const double kRankRatio = 1e-12;

// target[c] -= f * pivot[c] for c from `from` (even) to 9: rows are padded to ten entries and
// 16-byte aligned, so that SSE2 takes two at a time with the scalar loop's bits. Entries left
// of the pivot column are no longer read, so starting one early changes nothing.
inline void subtractScaled(double *target, const double *pivot, double f, int from) {
#ifdef __SSE2__
  __m128d scale = _mm_set1_pd(f);
  auto pair = [&](int c) {
    _mm_store_pd(target + c,
                 _mm_sub_pd(_mm_load_pd(target + c), _mm_mul_pd(scale, _mm_load_pd(pivot + c))));
  };
  switch (from) {  // each case falls through to the last pair
    case 0:
      pair(0);
      [[fallthrough]];
    case 2:
      pair(2);
      [[fallthrough]];
    case 4:
      pair(4);
      [[fallthrough]];
    case 6:
      pair(6);
      [[fallthrough]];
    default:
      pair(8);
  }
#else
  for (int c = from; c < 10; ++c) target[c] -= f * pivot[c];
#endif
}

// The null space of the seven rows m (nine entries and a zero pad each), overwritten.
// Kept by hand: Eigen's FullPivLU or QR take 6 to 9 times as long, its block form 1.15 times.
bool nullSpaceOfRows(double (*m)[10], double A[9], double B[9]) {
  double *row[7], inversePivot[7];
  int column[9];
  double largest = 0;
#ifdef __SSE2__
  // The largest magnitude two at a time (the pad is 0); as in the scalar loop, a NaN entry is
  // passed over: _mm_max_pd gives its second operand when the first is a NaN.
  const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffffLL));
  __m128d most = _mm_setzero_pd();
  for (int r = 0; r < 7; ++r) {
    row[r] = m[r];
    for (int c = 0; c < 10; c += 2)
      most = _mm_max_pd(_mm_and_pd(_mm_load_pd(m[r] + c), magnitude), most);
  }
  double lanes[2];
  _mm_storeu_pd(lanes, most);
  largest = lanes[0] > lanes[1] ? lanes[0] : lanes[1];
#else
  for (int r = 0; r < 7; ++r) {
    row[r] = m[r];
    for (int c = 0; c < 9; ++c)
      if (fabs(m[r][c]) > largest) largest = fabs(m[r][c]);
  }
#endif
  for (int c = 0; c < 9; ++c) column[c] = c;
  if (!(largest > 0) || !(largest < INFINITY)) return false;  // also NaN

  for (int k = 0; k < 7; ++k) {
    // Partial pivoting in column k, rows exchanged by pointer.
    int pr = k;
    double most = fabs(row[k][k]);
    for (int r = k + 1; r < 7; ++r) {
      double size = fabs(row[r][k]);
      if (size > most) most = size, pr = r;
    }
    if (!(most > kPivotRatio * largest)) {
      // Complete pivoting over the rest: the largest remaining entry, its column moved to k.
      int pc = k;
      double best = 0;
      for (int r = k; r < 7; ++r)
        for (int c = k; c < 9; ++c)
          if (fabs(row[r][c]) > best) best = fabs(row[r][c]), pr = r, pc = c;
      if (!(best > kRankRatio * largest)) return false;
      for (int r = 0; r < 7; ++r) {
        double t = row[r][k];
        row[r][k] = row[r][pc];
        row[r][pc] = t;
      }
      int t = column[k];
      column[k] = column[pc];
      column[pc] = t;
    }
    double *pivot = row[pr];
    row[pr] = row[k];
    row[k] = pivot;
    double inverse = inversePivot[k] = 1 / pivot[k];
    for (int r = k + 1; r < 7; ++r)
      subtractScaled(row[r], pivot, row[r][k] * inverse, (k + 1) & ~1);
  }
  return backSubstitute(row, inversePivot, column, A, B);
}

}  // namespace

bool nullSpace7x9(const double *D, double A[9], double B[9]) {
  alignas(16) double m[7][10];
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 9; ++c) m[r][c] = D[r + 7 * c];
    m[r][9] = 0;
  }
  return nullSpaceOfRows(m, A, B);
}

namespace {

// One Newton step on c0*x^3 + c1*x^2 + c2*x + c3, kept only when it lowers |q(x)|.
double polishRoot(const double *c, double x) {
  double q = ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
  double dq = (3 * c[0] * x + 2 * c[1]) * x + c[2];
  if (!(dq != 0)) return x;
  double y = x - q / dq;
  double qy = ((c[0] * y + c[1]) * y + c[2]) * y + c[3];
  return isfinite(y) && fabs(qy) < fabs(q) ? y : x;
}

}  // namespace

int sevenPointCandidates(const double *U7, double Fs[3][9]) {
  // The rows of designRows (kron(n2, n1), one product per entry), built in place.
  alignas(16) double m[7][10];
  double A[9], B[9];
  for (int r = 0; r < 7; ++r) {
    const double *n1 = U7 + 6 * r, *n2 = n1 + 3;
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[r][3 * j + k] = n2[j] * n1[k];
    m[r][9] = 0;
  }
  if (!nullSpaceOfRows(m, A, B)) return 0;
  double c[4], x[3];
  pencilCoefficients(A, B, c);
  int roots = cubicRealRoots(c, x);
  int n = 0;
  for (int k = 0; k < roots; ++k) {
    if (!isfinite(x[k])) continue;
    double r = polishRoot(c, x[k]);
    for (int e = 0; e < 9; ++e) Fs[n][e] = A[e] + (r - 1) * B[e];
    if (normaliseByReciprocal(Fs[n])) ++n;
  }
  return n;
}
