#include "homographyrows.h"

#include "leasteigenvector.h"

void homographyRows(double x, double y, double u, double v, double a[9], double b[9]) {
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

void addSampsonWeightedRows(double normal[81], const double *H, const double *p, double s1s1,
                            double s2s2, double weight) {
  double x = p[0], y = p[1], u = p[2], v = p[3];
  double h2 = H[2] * u + H[5] * v + H[8];
  double a1 = y * H[2] - H[1], a2 = y * H[5] - H[4];
  double b1 = H[0] - x * H[2], b2 = H[3] - x * H[5];
  double image1 = s1s1 * h2 * h2;
  double A = image1 + s2s2 * (a1 * a1 + a2 * a2), C = image1 + s2s2 * (b1 * b1 + b2 * b2);
  double B = s2s2 * (a1 * b1 + a2 * b2);
  double det = A * C - B * B;
  if (!(det > 0)) return;
  double waa = weight * C / det, wab = -weight * B / det, wbb = weight * A / det;
  double a[9], b[9];
  homographyRows(x, y, u, v, a, b);
  for (int r = 0; r < 9; ++r)
    for (int c = r; c < 9; ++c)
      normal[9 * r + c] +=
          waa * a[r] * a[c] + wab * (a[r] * b[c] + b[r] * a[c]) + wbb * b[r] * b[c];
}
