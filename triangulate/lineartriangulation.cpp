#include "lineartriangulation.h"

namespace {

// Row r of the equations of view (x, y) of camera P: x * P(3,:) - P(1,:) or y * P(3,:) -
// P(2,:). With P scaled to its largest entry, the four rows of a point have norms alike:
// (x, y) is P's own projection, so x * P(3,:) is of the size of P(1,:).
void equation(const double *P, double coordinate, int row, double out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = coordinate * P[2 + 3 * c] - P[row + 3 * c];
}

// The generalised cross product of rows a, b, c: the vector v with v . w = det([a; b; c; w])
// for every w, so orthogonal to all three, its norm the volume they span.
void cross4(const double *a, const double *b, const double *c, double v[4]) {
  // The 2-by-2 minors of rows a and b, column pairs (i, j).
  double m01 = a[0] * b[1] - a[1] * b[0], m02 = a[0] * b[2] - a[2] * b[0];
  double m03 = a[0] * b[3] - a[3] * b[0], m12 = a[1] * b[2] - a[2] * b[1];
  double m13 = a[1] * b[3] - a[3] * b[1], m23 = a[2] * b[3] - a[3] * b[2];
  v[0] = -(c[1] * m23 - c[2] * m13 + c[3] * m12);
  v[1] = c[0] * m23 - c[2] * m03 + c[3] * m02;
  v[2] = -(c[0] * m13 - c[1] * m03 + c[3] * m01);
  v[3] = c[0] * m12 - c[1] * m02 + c[2] * m01;
}

}  // namespace

void intersectRays(const double *P1, const double *P2, double x1, double y1, double x2, double y2,
                   double X[4]) {
  double rows[4][4];
  equation(P1, x1, 0, rows[0]);
  equation(P1, y1, 1, rows[1]);
  equation(P2, x2, 0, rows[2]);
  equation(P2, y2, 1, rows[3]);
  // Each triple leaves one row out; the best conditioned spans the largest volume.
  const int triples[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
  // Zero unless a volume compares: one of the equations overflowed, say.
  X[0] = X[1] = X[2] = X[3] = 0;
  double best = -1;
  for (int k = 0; k < 4; ++k) {
    double v[4];
    cross4(rows[triples[k][0]], rows[triples[k][1]], rows[triples[k][2]], v);
    double volume = ((v[0] * v[0] + v[1] * v[1]) + v[2] * v[2]) + v[3] * v[3];
    if (volume > best) {
      best = volume;
      for (int c = 0; c < 4; ++c) X[c] = v[c];
    }
  }
}
