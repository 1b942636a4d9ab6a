#include "homographyfit.h"

#include <math.h>

#include "homographyrows.h"

namespace {

const int kMostSamples = 200;
// The samples stop once they would have drawn, but for this chance, four points of a
// homography that explains kLeastRatio of the points or more; the decision is about
// homographies that explain nearly all, so this leaves a margin for noisy samples.
const double kMissChance = 1e-5, kLeastRatio = 0.8;
const double kRefitBands[] = {4, 1};  // in threshold2: the points each refit reads

// The Sampson error in pixels of the correspondence p (normalised) under the homography
// n1 ~ H n2 (column-major): r = the first two components of n1 x (H n2), e = r' inv(J J') r
// with J the Jacobian of r in the pixel coordinates (the normalisation scales it by s).
double homographyError(const double *H, const double *p, double s1s1, double s2s2) {
  double x = p[0], y = p[1], u = p[2], v = p[3];
  double h0 = H[0] * u + H[3] * v + H[6], h1 = H[1] * u + H[4] * v + H[7],
         h2 = H[2] * u + H[5] * v + H[8];
  double r1 = y * h2 - h1, r2 = h0 - x * h2;
  double a1 = y * H[2] - H[1], a2 = y * H[5] - H[4];  // d r1 / d(u, v)
  double b1 = H[0] - x * H[2], b2 = H[3] - x * H[5];  // d r2 / d(u, v)
  // d r1 / d(x, y) = (0, h2), d r2 / d(x, y) = (-h2, 0): no cross term in image 1.
  double image1 = s1s1 * h2 * h2;
  double A = image1 + s2s2 * (a1 * a1 + a2 * a2), C = image1 + s2s2 * (b1 * b1 + b2 * b2);
  double B = s2s2 * (a1 * b1 + a2 * b2);
  return (C * r1 * r1 - 2 * B * r1 * r2 + A * r2 * r2) / (A * C - B * B);
}

// The homography through four correspondences: the null vector of their 8-by-9 system by
// Gaussian elimination with complete pivoting. False when three of them are (nearly)
// collinear, which leaves the system with rank below 8.
bool fourPointHomography(const double *points, const ptrdiff_t *chosen, double *H) {
  double m[8][10];
  int column[9];
  for (int k = 0; k < 4; ++k) {
    const double *p = points + 4 * chosen[k];
    homographyRows(p[0], p[1], p[2], p[3], m[2 * k], m[2 * k + 1]);
  }
  for (int c = 0; c < 9; ++c) column[c] = c;
  double largest = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c)
      if (fabs(m[r][c]) > largest) largest = fabs(m[r][c]);
  if (!(largest > 0) || !(largest < INFINITY)) return false;
  for (int k = 0; k < 8; ++k) {
    int pr = k, pc = k;
    double best = 0;
    for (int r = k; r < 8; ++r)
      for (int c = k; c < 9; ++c)
        if (fabs(m[r][c]) > best) best = fabs(m[r][c]), pr = r, pc = c;
    if (!(best > 1e-10 * largest)) return false;
    for (int r = 0; r < 8; ++r) {
      double t = m[r][k];
      m[r][k] = m[r][pc];
      m[r][pc] = t;
    }
    int t = column[k];
    column[k] = column[pc];
    column[pc] = t;
    for (int c = 0; c < 9; ++c) {
      double s = m[k][c];
      m[k][c] = m[pr][c];
      m[pr][c] = s;
    }
    for (int r = k + 1; r < 8; ++r) {
      double f = m[r][k] / m[k][k];
      for (int c = k; c < 9; ++c) m[r][c] -= f * m[k][c];
    }
  }
  double x[9], h[9];
  x[8] = 1;
  for (int r = 7; r >= 0; --r) {
    double sum = m[r][8];
    for (int c = r + 1; c < 8; ++c) sum += m[r][c] * x[c];
    x[r] = -sum / m[r][r];
  }
  for (int c = 0; c < 9; ++c) h[column[c]] = x[c];
  homographyFromRows(h, H);
  return true;
}

// Inliers of H among the first n points; stops once more than `outliers` are out.
ptrdiff_t countInliers(const double *H, const double *points, ptrdiff_t n, double threshold2,
                       double s1s1, double s2s2, ptrdiff_t outliers) {
  ptrdiff_t in = 0, out = 0;
  for (ptrdiff_t i = 0; i < n && out <= outliers; ++i) {
    if (homographyError(H, points + 4 * i, s1s1, s2s2) < threshold2)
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
    if (!(homographyError(H, p, s1s1, s2s2) < band2)) continue;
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
    if (!fourPointHomography(points, chosen, candidate)) continue;
    // Homographies that explain less than half of the points do not matter to the
    // decision: they are dropped as soon as that is certain.
    ptrdiff_t bar = bestCount > n / 2 ? bestCount : n / 2;
    ptrdiff_t count = countInliers(candidate, points, n, threshold2, s1s1, s2s2, n - bar);
    if (count < bar || count <= bestCount) continue;  // below bar: stopped early
    for (int e = 0; e < 9; ++e) H[e] = candidate[e];
    bestCount = count;
    double ratio = static_cast<double>(count) / static_cast<double>(n);
    needed = samplesNeeded(ratio > kLeastRatio ? ratio : kLeastRatio);
  }
  if (bestCount == 0) return false;
  for (double band : kRefitBands) {
    double refitted[9];
    for (int e = 0; e < 9; ++e) refitted[e] = H[e];
    refit(points, n, band * threshold2, s1s1, s2s2, refitted);
    ptrdiff_t count = countInliers(refitted, points, n, threshold2, s1s1, s2s2, n);
    if (count < bestCount) break;
    for (int e = 0; e < 9; ++e) H[e] = refitted[e];
    bestCount = count;
  }
  return true;
}

ptrdiff_t homographyInliers(const double *H, const double *points, ptrdiff_t K,
                            const Normalisation &T, double threshold2) {
  return countInliers(H, points, K, threshold2, T.s1 * T.s1, T.s2 * T.s2, K);
}
