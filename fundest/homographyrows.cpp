/*
 * Sums each correspondence's two equations into a normal matrix that must start at zero, then
 * solves it for H.
 */
#include "homographyrows.h"

#include "eightpoint.h"

void homographyRows(double x, double y, double u, double v, double a[9], double b[9]) {
  // With H the identity, ra . h is y - v and rb . h is u - x, both 0 when the points coincide.
  const double ra[9] = {0, 0, 0, -u, -v, -1, y * u, y * v, y};
  const double rb[9] = {u, v, 1, 0, 0, 0, -x * u, -x * v, -x};
  for (int k = 0; k < 9; ++k) a[k] = ra[k], b[k] = rb[k];
}

void addHomographyRows(double normal[81], double x, double y, double u, double v) {
  double a[9], b[9];
  homographyRows(x, y, u, v, a, b);
  for (int r = 0; r < 9; ++r)
    for (int c = r; c < 9; ++c) normal[9 * r + c] += a[r] * a[c] + b[r] * b[c];
}

void homographyFromRows(const double h[9], double H[9]) {
  // For example h[1], row 0 and column 1, goes to H[3].
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) H[r + 3 * c] = h[3 * r + c];
}

void homographyFromNormal(double normal[81], double H[9]) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < r; ++c) normal[9 * r + c] = normal[9 * c + r];
  double h[9];
  leastEigenvector(normal, h);
  homographyFromRows(h, H);
}
