/*
 * Fits F to weighted correspondences by gathering design rows in blocks, summing them into the
 * upper triangle of a normal matrix, and taking that matrix's least eigenvector forced to rank 2.
 * Each reweighting round scores the correspondences under the current Fn and adds rows for those
 * below the cut. A block empties itself into M only when full, so the caller must flush the
 * remainder before solving.
 */
#include "eightpoint.h"

#include <Eigen/Dense>

#include "matrix3.h"
#include "paireddot.h"
#include "sampsonresidual.h"

#ifdef __SSE2__
#include <emmintrin.h>

#include "correspondencelanes.h"
#endif

void flushDesignRows(DesignRows &rows, double M[81]) {
  // A full block's sums unroll at its constant length.
  const int count = rows.count;
  if (count == DesignRows::kBlock)
    for (int r = 0; r < 9; ++r)
      for (int c = r; c < 9; ++c)
        M[9 * r + c] += pairedDotAligned(rows.weighted[r], rows.plain[c], DesignRows::kBlock);
  else
    for (int r = 0; r < 9; ++r)
      for (int c = r; c < 9; ++c)
        M[9 * r + c] += pairedDotAligned(rows.weighted[r], rows.plain[c], count);
  // Only the count is reset: old entries stay until overwritten, and a stale count would add them
  // to M twice.
  rows.count = 0;
}

void enforceRank2(double F[9]) {
  Eigen::Map<Eigen::Matrix3d> f(F);
  Eigen::JacobiSVD<Eigen::Matrix3d> svd(f, Eigen::ComputeFullU | Eigen::ComputeFullV);
  Eigen::Vector3d s = svd.singularValues();
  // Eigen sorts singular values in decreasing order, so index 2 is the smallest.
  s(2) = 0;
  f = svd.matrixU() * s.asDiagonal() * svd.matrixV().transpose();
}

bool solveNormalMatrix(const double M[81], double Fn[9]) {
  // M's upper triangle, M[9r + c] for c >= r, made whole.
  Eigen::Matrix<double, 9, 9> A = Eigen::Map<const Eigen::Matrix<double, 9, 9, Eigen::RowMajor>>(M)
                                      .selfadjointView<Eigen::Upper>();
  // Checked before the eigenvector is sought, so Fn is left untouched on this failure.
  if (!A.allFinite()) return false;
  leastEigenvector(A.data(), Fn);
  // Rank comes before scale, because dropping a singular value shortens F: singular values 0.8,
  // 0.5, 0.33 have norm about 1, but only about 0.94 without the last.
  enforceRank2(Fn);
  return normaliseFrobenius(Fn);
}

ptrdiff_t addTukeyRowsPortable(const double *Q, ptrdiff_t n, const Normalisation &T,
                               const double Fn[9], double cut, DesignRows &rows, double M[81]) {
  ptrdiff_t used = 0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    const double *q = Q + 4 * i;
    double n1[3] = {q[0], q[1], 1}, n2[3] = {q[2], q[3], 1}, g;
    double e = sampsonResidual(T, Fn, n1, n2, g), error = e * e / g;
    // Negated so that a NaN error, as from 0 / 0, is skipped too.
    if (!(error < cut)) continue;
    // An error of a quarter of cut gives 0.75, hence a weight of 0.5625 / g; the weight falls
    // smoothly to zero at the cut.
    double tukey = 1 - error / cut;
    addDesignRow(rows, M, n1[0], n1[1], n2[0], n2[1], tukey * tukey / g);
    ++used;
  }
  return used;
}

#ifdef __SSE2__

namespace {

inline __m128d add(__m128d a, __m128d b) { return _mm_add_pd(a, b); }
inline __m128d mul(__m128d a, __m128d b) { return _mm_mul_pd(a, b); }

}  // namespace

ptrdiff_t addTukeyRows(const double *Q, ptrdiff_t n, const Normalisation &T, const double Fn[9],
                       double cut, DesignRows &rows, double M[81]) {
  __m128d f[9];
  for (int k = 0; k < 9; ++k) f[k] = _mm_set1_pd(Fn[k]);
  // The squared scales turn derivatives by normalised coordinates into derivatives by pixels, so
  // error and cut are both in squared pixels.
  const __m128d s1s1 = _mm_set1_pd(T.s1 * T.s1), s2s2 = _mm_set1_pd(T.s2 * T.s2);
  const __m128d cuts = _mm_set1_pd(cut), one = _mm_set1_pd(1);
  ptrdiff_t used = 0, i = 0;
  for (; i + 1 < n; i += 2) {
    const CorrespondenceLanes c = correspondenceLanes(Q + 4 * i, Q + 4 * i + 4, 2);
    const __m128d n1x = c.x1, n1y = c.y1, n2x = c.x2, n2y = c.y2;
    // sampsonResidual: l = Fn n2, m = Fn' n1 (a product with the 1 of n2 or n1 is exact).
    __m128d l0 = add(add(mul(f[0], n2x), mul(f[3], n2y)), f[6]);
    __m128d l1 = add(add(mul(f[1], n2x), mul(f[4], n2y)), f[7]);
    __m128d l2 = add(add(mul(f[2], n2x), mul(f[5], n2y)), f[8]);
    __m128d m0 = add(add(mul(f[0], n1x), mul(f[1], n1y)), f[2]);
    __m128d m1 = add(add(mul(f[3], n1x), mul(f[4], n1y)), f[5]);
    __m128d g =
        add(mul(s1s1, add(mul(l0, l0), mul(l1, l1))), mul(s2s2, add(mul(m0, m0), mul(m1, m1))));
    __m128d e = add(add(mul(n1x, l0), mul(n1y, l1)), l2);
    __m128d error = _mm_div_pd(mul(e, e), g);
    // Bit 0 stands for correspondence i and bit 1 for i + 1; a NaN compares false and clears its
    // bit.
    int within = _mm_movemask_pd(_mm_cmplt_pd(error, cuts));
    if (!within) continue;
    __m128d tukey = _mm_sub_pd(one, _mm_div_pd(error, cuts));
    __m128d weight = _mm_div_pd(mul(tukey, tukey), g);
    const __m128d d[9] = {mul(n2x, n1x), mul(n2x, n1y), n2x, mul(n2y, n1x), mul(n2y, n1y), n2y,
                          n1x,           n1y,           one};
    int k = rows.count;
    // Both rows go in with one store per entry, unaligned since k may be odd. At k = 31 only one
    // slot is left, so the pair takes the lane loop below, which flushes between the two.
    if (within == 3 && k + 2 <= DesignRows::kBlock) {
      for (int c = 0; c < 9; ++c) {
        _mm_storeu_pd(&rows.plain[c][k], d[c]);
        _mm_storeu_pd(&rows.weighted[c][k], mul(weight, d[c]));
      }
      used += 2;
      rows.count = k + 2;
      if (rows.count == DesignRows::kBlock) flushDesignRows(rows, M);
      continue;
    }
    for (int lane = 0; lane < 2; ++lane) {
      if (!(within >> lane & 1)) continue;
      // Read again because lane 0 may have advanced the count or flushed the block.
      k = rows.count;
      for (int c = 0; c < 9; ++c) {
        __m128d w = mul(weight, d[c]);
        if (lane == 0) {
          _mm_store_sd(&rows.plain[c][k], d[c]);
          _mm_store_sd(&rows.weighted[c][k], w);
        } else {
          _mm_storeh_pd(&rows.plain[c][k], d[c]);
          _mm_storeh_pd(&rows.weighted[c][k], w);
        }
      }
      ++used;
      if (++rows.count == DesignRows::kBlock) flushDesignRows(rows, M);
    }
  }
  // An odd n leaves one correspondence for the scalar version; an even n leaves none.
  return used + addTukeyRowsPortable(Q + 4 * i, n - i, T, Fn, cut, rows, M);
}

#else

ptrdiff_t addTukeyRows(const double *Q, ptrdiff_t n, const Normalisation &T, const double Fn[9],
                       double cut, DesignRows &rows, double M[81]) {
  return addTukeyRowsPortable(Q, n, T, Fn, cut, rows, M);
}

#endif
