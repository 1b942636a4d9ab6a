#include "homographyfit.h"

#include <math.h>

#include "fourpoint.h"
#include "homographyrows.h"
#include "matrix3map.h"

namespace {

const int kMostSamples = 200;
// The samples stop once they would have drawn, but for this chance, four points of a
// homography that explains kLeastRatio of the points or more; the decision is about
// homographies that explain nearly all, so this leaves a margin for noisy samples.
const double kMissChance = 1e-5, kLeastRatio = 0.8;
const double kRefitBands[] = {4, 1};  // in threshold2: the points each refit reads

// Inliers of H among the first n points; stops once more than `outliers` are out.
ptrdiff_t countInliers(const double *H, const double *points, ptrdiff_t n, double threshold2,
                       double s1s1, double s2s2, ptrdiff_t outliers) {
  ptrdiff_t in = 0, out = 0;
  for (ptrdiff_t i = 0; i < n && out <= outliers; ++i) {
    if (homographySampsonError(H, points + 4 * i, s1s1, s2s2) < threshold2)
      ++in;
    else
      ++out;
  }
  return in;
}

// The least-squares homography of the first n points within band2 of H, in place of H when
// eight or more take part.
void refit(const double *points, ptrdiff_t n, double band2, double s1s1, double s2s2, double *H) {
  double normal[81] = {0};
  ptrdiff_t used = 0;
  for (ptrdiff_t i = 0; i < n; ++i) {
    const double *p = points + 4 * i;
    if (!(homographySampsonError(H, p, s1s1, s2s2) < band2)) continue;
    addHomographyRows(normal, p[0], p[1], p[2], p[3]);
    ++used;
  }
  if (used >= 8) homographyFromNormal(normal, H);
}

double samplesNeeded(double ratio) { return log(kMissChance) / log1p(-pow(ratio, 4)); }

}  // namespace

bool dominantHomography(const double *points, ptrdiff_t n, const Normalisation &T,
                        double threshold2, RandomState &random, double H[9]) {
  if (n < 8) return false;
  const double s1s1 = T.s1 * T.s1, s2s2 = T.s2 * T.s2;
  ptrdiff_t bestCount = 0;
  double needed = samplesNeeded(kLeastRatio);
  for (int sample = 0; sample < needed && sample < kMostSamples; ++sample) {
    ptrdiff_t chosen[4];
    drawDistinct(random, n, 4, chosen);
    double candidate[9];
    const double *p[4] = {points + 4 * chosen[0], points + 4 * chosen[1], points + 4 * chosen[2],
                          points + 4 * chosen[3]};
    if (!fourPointHomography(p, candidate)) continue;
    // Homographies that explain less than half of the points do not matter to the
    // decision: they are dropped as soon as that is certain.
    ptrdiff_t bar = bestCount > n / 2 ? bestCount : n / 2;
    ptrdiff_t count = countInliers(candidate, points, n, threshold2, s1s1, s2s2, n - bar);
    if (count < bar || count <= bestCount) continue;  // below bar: stopped early
    Matrix3Map{H} = ConstMatrix3Map{candidate};
    bestCount = count;
    double ratio = static_cast<double>(count) / static_cast<double>(n);
    needed = samplesNeeded(ratio > kLeastRatio ? ratio : kLeastRatio);
  }
  if (bestCount == 0) return false;
  for (double band : kRefitBands) {
    double refitted[9];
    Matrix3Map{refitted} = ConstMatrix3Map{H};
    refit(points, n, band * threshold2, s1s1, s2s2, refitted);
    ptrdiff_t count = countInliers(refitted, points, n, threshold2, s1s1, s2s2, n);
    if (count < bestCount) break;
    Matrix3Map{H} = ConstMatrix3Map{refitted};
    bestCount = count;
  }
  return true;
}

ptrdiff_t homographyInliers(const double *H, const double *points, ptrdiff_t K,
                            const Normalisation &T, double threshold2) {
  return countInliers(H, points, K, threshold2, T.s1 * T.s1, T.s2 * T.s2, K);
}
