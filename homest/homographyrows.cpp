#include "homographyrows.h"

#include <math.h>

#include "leasteigenvector.h"

void homographyRows(double x, double y, double u, double v, double a[9], double b[9]) {
  const double ra[9] = {0, 0, 0, -u, -v, -1, y * u, y * v, y};
  const double rb[9] = {u, v, 1, 0, 0, 0, -x * u, -x * v, -x};
  for (int k = 0; k < 9; ++k) a[k] = ra[k], b[k] = rb[k];
}

void homographyFromRows(const double h[9], double H[9]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) H[r + 3 * c] = h[3 * r + c];
}

bool finiteNormal(const double normal[81]) {
  bool finite = true;
  for (int k = 0; k < 81; ++k) finite = finite && isfinite(normal[k]);
  return finite;
}

void homographyFromNormal(double normal[81], double H[9]) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < r; ++c) normal[9 * r + c] = normal[9 * c + r];
  double h[9];
  leastEigenvector(normal, h);
  homographyFromRows(h, H);
}

namespace {

// The index among the sums of a symmetric 3-by-3 matrix's entry (i, j): the upper triangle
// row by row.
int pairIndex(int i, int j) {
  if (i > j) {
    int t = i;
    i = j;
    j = t;
  }
  static const int kIndex[3][3] = {{0, 1, 2}, {1, 3, 4}, {2, 4, 5}};
  return kIndex[i][j];
}

}  // namespace

void clearNormal(HomographyNormal &normal) {
  for (auto &row : normal.sums)
    for (double &entry : row) entry = 0;
}

void addCorrespondence(HomographyNormal &normal, double x, double y, double u, double v, double w11,
                       double w12, double w22) {
  // C for alpha = (0, -1, y), beta = (1, 0, -x), written out; S = n2 n2' for n2 = (u, v, 1).
  const double C[6] = {w22,
                       -w12,
                       w12 * y - w22 * x,
                       w11,
                       w12 * x - w11 * y,
                       w11 * y * y - 2 * w12 * x * y + w22 * x * x};
  const double S[6] = {u * u, u * v, u, v * v, v, 1};
  // A row at a time through a pointer: the compiler pairs the products then (a quarter
  // faster than indexing the sums for every product), each sum rounded as before.
  for (int a = 0; a < 6; ++a) {
    const double c = C[a];
    double *row = normal.sums[a];
    for (int b = 0; b < 6; ++b) row[b] = row[b] + c * S[b];
  }
}

void normalMatrix(const HomographyNormal &normal, double M[81]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
          M[9 * (3 * i + p) + 3 * j + q] = normal.sums[pairIndex(i, j)][pairIndex(p, q)];
}

void clearNormal(IsotropicNormal &normal) {
  for (auto &row : normal.sums)
    for (double &entry : row) entry = 0;
}

void normalMatrix(const IsotropicNormal &normal, double M[81]) {
  HomographyNormal general;
  for (int b = 0; b < 6; ++b) {
    general.sums[0][b] = normal.sums[0][b];
    general.sums[1][b] = 0;
    general.sums[2][b] = -normal.sums[1][b];
    general.sums[3][b] = normal.sums[0][b];
    general.sums[4][b] = -normal.sums[2][b];
    general.sums[5][b] = normal.sums[3][b];
  }
  normalMatrix(general, M);
}
