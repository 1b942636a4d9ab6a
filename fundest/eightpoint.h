// The weighted eight-point method in normalised coordinates.
#ifndef FUNDEST_EIGHTPOINT_H
#define FUNDEST_EIGHTPOINT_H

#include <stddef.h>

#include "leasteigenvector.h"
#include "normalisation.h"

// The sum of weight * d * d' over correspondences, d = kron(n2, n1) the design row of one
// normalised correspondence, as the upper triangle of the 9-by-9 normal matrix (row-major,
// M[9r + c] for r <= c; start it at zero). The rows are gathered a block at a time, so that
// each entry takes one paired sum per block rather than an update per correspondence.
struct DesignRows {
  static const int kBlock = 32;
  alignas(16) double weighted[9][kBlock], plain[9][kBlock];  // aligned for SSE2 loads
  int count;
};
// Adds the rows still gathered into M; call once after the last addDesignRow.
void flushDesignRows(DesignRows &rows, double M[81]);
// Inline: it runs once per correspondence of every fit.
inline void addDesignRow(DesignRows &rows, double M[81], double n1x, double n1y, double n2x,
                         double n2y, double weight) {
  const double d[9] = {n2x * n1x, n2x * n1y, n2x, n2y * n1x, n2y * n1y, n2y, n1x, n1y, 1};
  int k = rows.count;
  for (int r = 0; r < 9; ++r) {
    rows.plain[r][k] = d[r];
    rows.weighted[r][k] = weight * d[r];
  }
  if (++rows.count == DesignRows::kBlock) flushDesignRows(rows, M);
}

// The rows of one reweighting round: of the first n normalised correspondences of Q (4 a
// column: n1x, n1y, n2x, n2y), those whose Sampson error in pixels e^2 / g under Fn is below
// cut, each weighted by its Tukey weight (1 - error / cut)^2 over g, added to rows and M by
// addDesignRow in order. Returns how many. Two correspondences a step with SSE2, each lane
// making the operations of addTukeyRowsPortable, which takes one at a time.
ptrdiff_t addTukeyRows(const double *Q, ptrdiff_t n, const Normalisation &T, const double Fn[9],
                       double cut, DesignRows &rows, double M[81]);
ptrdiff_t addTukeyRowsPortable(const double *Q, ptrdiff_t n, const Normalisation &T,
                               const double Fn[9], double cut, DesignRows &rows, double M[81]);

// Fn from the normal matrix: its eigenvector of least eigenvalue, made rank 2 by zeroing the
// smallest singular value, unit Frobenius norm. Returns false when M is not finite.
bool solveNormalMatrix(const double M[81], double Fn[9]);

// Nearest rank-2 matrix in the Frobenius norm (smallest singular value set to 0).
void enforceRank2(double F[9]);

#endif
