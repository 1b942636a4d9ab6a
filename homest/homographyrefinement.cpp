#include "homographyrefinement.h"

#include <math.h>

#include "homographynormalisation.h"
#include "homographyrows.h"

namespace {

// A share of the cost whose decrease ends the reweighting. The decreases shrink fast (about
// 1e-2 of the cost, then 1e-4 to 1e-7, then below 1e-8): after one below this, what is left
// moves H far below the noise, and each further step costs a pass over all the points.
const double kSettled = 1e-4;

// The truncated Sampson cost of the normalised Hn; in pixels, with the image-2 side of a
// point (x2, y2) scaled by s2 and the image-1 side by s1.
double truncatedCost(const double *points, ptrdiff_t K, const double *Hn, double s2s2, double s1s1,
                     double threshold2) {
  double cost = 0;
  for (ptrdiff_t i = 0; i < K; ++i) {
    double e = homographySampsonError(Hn, points + 4 * i, s2s2, s1s1);
    cost += e < threshold2 ? e : threshold2;  // also for NaN
  }
  return cost;
}

}  // namespace

int refineHomography(const double *points, ptrdiff_t K, const Normalisation &T, double threshold2,
                     int steps, double *H) {
  const double s1s1 = T.s1 * T.s1, s2s2 = T.s2 * T.s2;
  double Hn[9];
  homographyToNormalised(T, H, Hn);
  double cost = truncatedCost(points, K, Hn, s2s2, s1s1, threshold2);
  int kept = 0;
  for (int step = 0; step < steps; ++step) {
    HomographyNormal sums;
    clearNormal(sums);
    ptrdiff_t used = 0;
    for (ptrdiff_t i = 0; i < K; ++i) {
      const double *p = points + 4 * i;
      const SampsonTerms t = sampsonTerms(Hn, p, s2s2, s1s1);
      // The error below threshold2, and the weights inv(J J'), with one division.
      const double det = sampsonDeterminant(t);
      if (!(det > 0) || !(sampsonForm(t) < threshold2 * det)) continue;
      const double inverse = 1 / det;
      addCorrespondence(sums, p[0], p[1], p[2], p[3], t.C * inverse, -t.B * inverse, t.A * inverse);
      ++used;
    }
    if (used < 5) break;
    double normal[81];
    normalMatrix(sums, normal);
    if (!finiteNormal(normal)) break;
    double next[9];
    homographyFromNormal(normal, next);
    double nextCost = truncatedCost(points, K, next, s2s2, s1s1, threshold2);
    if (!(nextCost < cost)) break;
    bool settled = cost - nextCost <= kSettled * cost;
    cost = nextCost;
    for (int e = 0; e < 9; ++e) Hn[e] = next[e];
    ++kept;
    if (settled) break;
  }
  if (kept > 0) homographyToPixels(T, Hn, H);
  return kept;
}
