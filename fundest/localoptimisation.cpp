#include "localoptimisation.h"

#include "eightpoint.h"
#include "matrix3.h"

bool locallyOptimise(const double *P, ptrdiff_t M, ptrdiff_t limit, const Normalisation &T,
                     double threshold2, const double *F, double *Fout) {
  const double kWidening[] = {9, 4, 2, 1};  // the threshold of each round, in threshold2
  ptrdiff_t n = M < limit ? M : limit;
  double Fn[9];
  toNormalised(T, F, Fn);
  bool fitted = false;
  for (double widening : kWidening) {
    double cut = widening * threshold2;
    double normal[81] = {0};
    DesignRows rows;
    rows.count = 0;
    ptrdiff_t used = 0;
    for (ptrdiff_t i = 0; i < n; ++i) {
      const double *u = P + 6 * i;
      double n1[3], n2[3];
      normalisePoints(T, u, n1, n2);
      double l[3], m[3];
      apply3(Fn, n2, l);
      applyTransposed3(Fn, n1, m);
      double e = dot3(n1, l);
      // The Sampson denominator in pixels: the normalisation scales the gradient by s.
      double g =
          T.s1 * T.s1 * (l[0] * l[0] + l[1] * l[1]) + T.s2 * T.s2 * (m[0] * m[0] + m[1] * m[1]);
      double error = e * e / g;
      if (!(error < cut)) continue;
      double tukey = 1 - error / cut;
      addDesignRow(rows, normal, n1[0], n1[1], n2[0], n2[1], tukey * tukey / g);
      ++used;
    }
    flushDesignRows(rows, normal);
    if (used < 8 || !solveNormalMatrix(normal, Fn)) break;
    fitted = true;
  }
  if (!fitted) return false;
  toPixels(T, Fn, Fout);
  return normaliseFrobenius(Fout);
}
