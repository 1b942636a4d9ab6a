#include "fivepoint.h"

#include <math.h>

#include <Eigen/Dense>

#include "realroots.h"

namespace {

// Polynomials in the unknowns (x, y, z) of E = x X + y Y + z Z + W, by their coefficients:
// linear ones on (x, y, z, 1), quadratic ones on kQuadratic's order, cubic ones on the
// twenty monomials of degree up to 3 in graded order, the ten cubic ones first:
//   x^3 x^2y x^2z xy^2 xyz xz^2 y^3 y^2z yz^2 z^3 | x^2 xy xz y^2 yz z^2 x y z 1
// The last ten of them are the quadratic order, and the quotient ring's basis.
typedef double Linear[4];
typedef double Quadratic[10];
typedef double Cubic[20];

// The quadratic monomial of the product of linear monomials i and j.
const int kLinearTimesLinear[4][4] = {{0, 1, 2, 6}, {1, 3, 4, 7}, {2, 4, 5, 8}, {6, 7, 8, 9}};
// The cubic monomial of linear monomial i times quadratic monomial j.
const int kLinearTimesQuadratic[4][10] = {{0, 1, 2, 3, 4, 5, 10, 11, 12, 16},
                                          {1, 3, 4, 6, 7, 8, 11, 13, 14, 17},
                                          {2, 4, 5, 7, 8, 9, 12, 14, 15, 18},
                                          {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}};

// out += scale * a * b.
void addLinearProduct(const Linear a, const Linear b, double scale, Quadratic out) {
  for (int i = 0; i < 4; ++i) {
    double ai = scale * a[i];
    for (int j = 0; j < 4; ++j) out[kLinearTimesLinear[i][j]] += ai * b[j];
  }
}

void addCubicProduct(const Linear a, const Quadratic b, double scale, Cubic out) {
  for (int i = 0; i < 4; ++i) {
    double ai = scale * a[i];
    for (int j = 0; j < 10; ++j) out[kLinearTimesQuadratic[i][j]] += ai * b[j];
  }
}

// An orthonormal basis of the null space of the 5-by-9 A (row-major): Gauss-Jordan
// elimination with full pivoting, then Gram-Schmidt on the four free directions. false
// when A has rank below 5.
bool nullSpace(double A[5][9], double basis[4][9]) {
  int column[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};  // the pivot columns first
  for (int k = 0; k < 5; ++k) {
    int pr = k, pc = k;
    double largest = 0;
    for (int r = k; r < 5; ++r)
      for (int c = k; c < 9; ++c)
        if (fabs(A[r][column[c]]) > largest) largest = fabs(A[r][column[c]]), pr = r, pc = c;
    if (!(largest > 0)) return false;
    if (pr != k)
      for (int c = 0; c < 9; ++c) {
        double t = A[k][c];
        A[k][c] = A[pr][c];
        A[pr][c] = t;
      }
    int t = column[k];
    column[k] = column[pc];
    column[pc] = t;
    const int p = column[k];
    double inverse = 1 / A[k][p];
    for (int c = 0; c < 9; ++c) A[k][c] *= inverse;
    for (int r = 0; r < 5; ++r) {
      if (r == k || A[r][p] == 0) continue;
      double f = A[r][p];
      for (int c = 0; c < 9; ++c) A[r][c] -= f * A[k][c];
    }
  }
  // Free direction j: 1 at its column, minus the pivot rows' entries there at theirs.
  for (int j = 0; j < 4; ++j) {
    double *v = basis[j];
    for (int e = 0; e < 9; ++e) v[e] = 0;
    const int free = column[5 + j];
    v[free] = 1;
    for (int k = 0; k < 5; ++k) v[column[k]] = -A[k][free];
    for (int i = 0; i < j; ++i) {
      double dot = 0;
      for (int e = 0; e < 9; ++e) dot += v[e] * basis[i][e];
      for (int e = 0; e < 9; ++e) v[e] -= dot * basis[i][e];
    }
    double norm = 0;
    for (int e = 0; e < 9; ++e) norm += v[e] * v[e];
    norm = sqrt(norm);
    for (int e = 0; e < 9; ++e) v[e] /= norm;
  }
  return true;
}

// The ten cubic constraints on (x, y, z): det(E), then the nine entries of
// 2 E E' E - trace(E E') E, each a row of 20 coefficients.
void cubicConstraints(const double basis[4][9], double rows[10][20]) {
  Linear e[9];  // entry k of E, column-major, as a polynomial
  for (int k = 0; k < 9; ++k)
    for (int b = 0; b < 4; ++b) e[k][b] = basis[b][k];
  auto at = [&e](int r, int c) -> const double * { return e[r + 3 * c]; };

  Quadratic P[3][3];  // E E', symmetric
  for (int r = 0; r < 3; ++r)
    for (int s = r; s < 3; ++s) {
      for (double &v : P[r][s]) v = 0;
      for (int k = 0; k < 3; ++k) addLinearProduct(at(r, k), at(s, k), 1, P[r][s]);
      if (s != r)
        for (int m = 0; m < 10; ++m) P[s][r][m] = P[r][s][m];
    }
  Quadratic trace;
  for (int m = 0; m < 10; ++m) trace[m] = P[0][0][m] + P[1][1][m] + P[2][2][m];

  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 20; ++c) rows[r][c] = 0;
  // det(E) along its first row: the minors of rows 1 and 2.
  for (int c = 0; c < 3; ++c) {
    int a = (c + 1) % 3, b = (c + 2) % 3;
    Quadratic minor = {0};
    addLinearProduct(at(1, a), at(2, b), 1, minor);
    addLinearProduct(at(1, b), at(2, a), -1, minor);
    addCubicProduct(at(0, c), minor, 1, rows[0]);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double *row = rows[1 + r + 3 * c];
      for (int k = 0; k < 3; ++k) addCubicProduct(at(k, c), P[r][k], 2, row);
      addCubicProduct(at(r, c), trace, -1, row);
    }
}

// Gauss-Jordan elimination of the cubic monomials (the first ten columns) with partial
// pivoting: afterwards row r reads monomial r + rows[r][10..19] . basis = 0. false when the
// ten cubic columns are singular.
bool eliminateCubics(double rows[10][20]) {
  for (int k = 0; k < 10; ++k) {
    int pivot = k;
    for (int r = k + 1; r < 10; ++r)
      if (fabs(rows[r][k]) > fabs(rows[pivot][k])) pivot = r;
    if (!(fabs(rows[pivot][k]) > 0)) return false;
    if (pivot != k)
      for (int c = k; c < 20; ++c) {
        double t = rows[k][c];
        rows[k][c] = rows[pivot][c];
        rows[pivot][c] = t;
      }
    double inverse = 1 / rows[k][k];
    for (int c = k + 1; c < 20; ++c) rows[k][c] *= inverse;
    rows[k][k] = 1;
    for (int r = 0; r < 10; ++r) {
      if (r == k) continue;
      double f = rows[r][k];
      if (f == 0) continue;
      for (int c = k + 1; c < 20; ++c) rows[r][c] -= f * rows[k][c];
      rows[r][k] = 0;
    }
  }
  return true;
}

// H brought to upper Hessenberg form by similarity transformations of stabilised elementary
// eliminations (row interchanges for the largest pivot): its eigenvalues are H's.
void reduceToHessenberg(double H[10][10]) {
  const int n = 10;
  for (int m = 1; m < n - 1; ++m) {
    int pivot = m;
    for (int i = m + 1; i < n; ++i)
      if (fabs(H[i][m - 1]) > fabs(H[pivot][m - 1])) pivot = i;
    if (pivot != m) {
      for (int j = 0; j < n; ++j) {
        double t = H[pivot][j];
        H[pivot][j] = H[m][j];
        H[m][j] = t;
      }
      for (int i = 0; i < n; ++i) {
        double t = H[i][pivot];
        H[i][pivot] = H[i][m];
        H[i][m] = t;
      }
    }
    const double x = H[m][m - 1];
    if (x == 0) continue;
    for (int i = m + 1; i < n; ++i) {
      const double y = H[i][m - 1] / x;
      if (y == 0) continue;
      H[i][m - 1] = 0;
      for (int j = m; j < n; ++j) H[i][j] -= y * H[m][j];
      for (int j = 0; j < n; ++j) H[j][m] += y * H[j][i];
    }
  }
}

// The characteristic polynomial det(t I - H) of the upper Hessenberg H, coefficients in
// ascending order: that of each leading block from those of the smaller ones, expanded along
// the block's last column.
void characteristicPolynomial(const double H[10][10], double p[11]) {
  double P[11][11];  // P[k]: of the leading k-by-k block, degree k
  P[0][0] = 1;
  for (int k = 1; k <= 10; ++k) {
    double *q = P[k];
    const double *previous = P[k - 1], diagonal = H[k - 1][k - 1];
    q[k] = previous[k - 1];
    for (int i = k - 1; i > 0; --i) q[i] = previous[i - 1] - diagonal * previous[i];
    q[0] = -diagonal * previous[0];
    double product = 1;  // of the subdiagonal entries from row i on
    for (int i = k - 1; i >= 1; --i) {
      product *= H[i][i - 1];
      const double f = H[i - 1][k - 1] * product;
      if (f == 0) continue;
      for (int m = 0; m < i; ++m) q[m] -= f * P[i - 1][m];
    }
  }
  for (int i = 0; i <= 10; ++i) p[i] = P[10][i];
}

// y and z of the solution whose x is the eigenvalue t of M: at it, M b = t b for
// b = (t^2, t y, t z, y^2, yz, z^2, t, y, z, 1), of which the first six rows are linear in
// (y, z, y^2, yz, z^2) taken as five unknowns. Gaussian elimination with partial pivoting
// of those six equations, the one left over unused; false when they have rank below five.
bool solutionAt(const double M[10][10], double t, double &y, double &z) {
  double A[6][6];  // five unknowns and the right-hand side
  for (int j = 0; j < 6; ++j) {
    const double *m = M[j];
    A[j][0] = t * m[1] + m[7] - (j == 1 ? t * t : 0);
    A[j][1] = t * m[2] + m[8] - (j == 2 ? t * t : 0);
    A[j][2] = m[3] - (j == 3 ? t : 0);
    A[j][3] = m[4] - (j == 4 ? t : 0);
    A[j][4] = m[5] - (j == 5 ? t : 0);
    A[j][5] = -(t * t * m[0] + t * m[6] + m[9]) + (j == 0 ? t * t * t : 0);
  }
  int order[6] = {0, 1, 2, 3, 4, 5};
  for (int k = 0; k < 5; ++k) {
    int pivot = k;
    for (int r = k + 1; r < 6; ++r)
      if (fabs(A[order[r]][k]) > fabs(A[order[pivot]][k])) pivot = r;
    int swap = order[k];
    order[k] = order[pivot];
    order[pivot] = swap;
    const double *p = A[order[k]];
    if (!(fabs(p[k]) > 0)) return false;
    for (int r = k + 1; r < 6; ++r) {
      double *q = A[order[r]];
      const double f = q[k] / p[k];
      for (int c = k + 1; c < 6; ++c) q[c] -= f * p[c];
    }
  }
  double u[5];
  for (int k = 4; k >= 0; --k) {
    const double *p = A[order[k]];
    double sum = p[5];
    for (int c = k + 1; c < 5; ++c) sum -= p[c] * u[c];
    u[k] = sum / p[k];
  }
  y = u[0], z = u[1];
  return isfinite(y) && isfinite(z);
}

// Gauss-Newton steps on (x, y, z) for the six equations x b_j = M_j . b (j < 6) of the
// monomials b = (x^2, xy, xz, y^2, yz, z^2, x, y, z, 1) above: the characteristic
// polynomial's root carries that polynomial's rounding, the eigenvector equations give the
// solution to the accuracy of M itself. Stops once a step no longer shrinks, or after
// kPolishSteps; keeps the best point by the size of the residual.
const int kPolishSteps = 2;
const double kPolished = 1e-9;  // a step relative to the point

double residuals(const double M[10][10], double x, double y, double z, double f[6],
                 double J[6][3]) {
  const double b[10] = {x * x, x * y, x * z, y * y, y * z, z * z, x, y, z, 1};
  double size = 0;
  for (int j = 0; j < 6; ++j) {
    const double *m = M[j];
    double sum = 0;
    for (int c = 0; c < 10; ++c) sum += m[c] * b[c];
    f[j] = x * b[j] - sum;
    size += f[j] * f[j];
    // d b / dx = (2x, y, z, 0, 0, 0, 1, 0, 0, 0), / dy = (0, x, 0, 2y, z, 0, 0, 1, 0, 0),
    // / dz = (0, 0, x, 0, y, 2z, 0, 0, 1, 0).
    const double bx[6] = {2 * x, y, z, 0, 0, 0}, by[6] = {0, x, 0, 2 * y, z, 0},
                 bz[6] = {0, 0, x, 0, y, 2 * z};
    J[j][0] = b[j] + x * bx[j] - (m[0] * bx[0] + m[1] * y + m[2] * z + m[6]);
    J[j][1] = x * by[j] - (m[1] * x + m[3] * by[3] + m[4] * z + m[7]);
    J[j][2] = x * bz[j] - (m[2] * x + m[4] * y + m[5] * bz[5] + m[8]);
  }
  return size;
}

void polish(const double M[10][10], double &x, double &y, double &z) {
  double f[6], J[6][3];
  double size = residuals(M, x, y, z, f, J);
  for (int step = 0; step < kPolishSteps && size > 0; ++step) {
    // The normal equations J'J d = -J'f.
    Eigen::Matrix3d A;
    Eigen::Vector3d g;
    for (int r = 0; r < 3; ++r) {
      g(r) = 0;
      for (int j = 0; j < 6; ++j) g(r) -= J[j][r] * f[j];
      for (int c = r; c < 3; ++c) {
        double sum = 0;
        for (int j = 0; j < 6; ++j) sum += J[j][r] * J[j][c];
        A(r, c) = A(c, r) = sum;
      }
    }
    Eigen::Matrix3d inverse;
    double det;
    bool invertible;
    A.computeInverseAndDetWithCheck(inverse, det, invertible, 0.0);
    if (!invertible) return;
    const Eigen::Vector3d d = inverse * g;
    const double nx = x + d[0], ny = y + d[1], nz = z + d[2];
    double nf[6], nJ[6][3];
    const double next = residuals(M, nx, ny, nz, nf, nJ);
    if (!(next < size)) return;
    x = nx, y = ny, z = nz, size = next;
    // A step this short: the next would change nothing that shows in E.
    const double place = fabs(x) + fabs(y) + fabs(z) + 1;
    if (fabs(d[0]) + fabs(d[1]) + fabs(d[2]) <= kPolished * place) return;
    for (int j = 0; j < 6; ++j) {
      f[j] = nf[j];
      for (int c = 0; c < 3; ++c) J[j][c] = nJ[j][c];
    }
  }
}

}  // namespace

int fivePointEssential(const double x1[5][2], const double x2[5][2],
                       double E[kFivePointMaxSolutions][9]) {
  // Row k: x1' * E * x2 = kron(x2, x1)' * E(:) for the column-major E(:).
  double A[5][9];
  for (int k = 0; k < 5; ++k) {
    const double a[3] = {x1[k][0], x1[k][1], 1}, b[3] = {x2[k][0], x2[k][1], 1};
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r) A[k][r + 3 * c] = a[r] * b[c];
  }
  double free[4][9], basis[4][9];
  if (!nullSpace(A, free)) return 0;
  // E = x X + y Y + z Z + W misses the solutions with no part along W. The elimination's
  // directions follow the coordinate axes, as the solutions of motions along an axis do (E
  // with a zero column): a fixed reflection, v = (1, -2, 3, 5), mixes all four into each.
  const double v[4] = {1, -2, 3, 5}, scale = 2.0 / 39;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 9; ++k) {
      double sum = 0;
      for (int j = 0; j < 4; ++j) sum += ((i == j) - scale * v[i] * v[j]) * free[j][k];
      basis[i][k] = sum;
    }
  double rows[10][20];
  cubicConstraints(basis, rows);
  if (!eliminateCubics(rows)) return 0;

  // The action of multiplication by x on the quotient basis b = (x^2, xy, xz, y^2, yz, z^2,
  // x, y, z, 1): x times each of the first six is a cubic monomial, which its eliminated row
  // gives in b; x times each of the last four is in b itself. At each solution, M b = x b.
  double M[10][10] = {{0}};
  for (int j = 0; j < 6; ++j)
    for (int c = 0; c < 10; ++c) M[j][c] = -rows[j][10 + c];
  M[6][0] = 1, M[7][1] = 1, M[8][2] = 1, M[9][6] = 1;
  double H[10][10];
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) H[r][c] = M[r][c];
  reduceToHessenberg(H);
  // The real eigenvalues: the real roots of its characteristic polynomial, from the
  // Hessenberg form in a few hundred operations where the real Schur form takes thousands.
  double p[11], roots[10];
  characteristicPolynomial(H, p);
  const int real = realRoots(p, 10, roots);

  int count = 0;
  for (int s = 0; s < real; ++s) {
    double x = roots[s], y, z;
    if (!solutionAt(M, x, y, z)) continue;
    polish(M, x, y, z);
    double *out = E[count];
    double norm = 0;
    for (int k = 0; k < 9; ++k) {
      out[k] = x * basis[0][k] + y * basis[1][k] + z * basis[2][k] + basis[3][k];
      norm += out[k] * out[k];
    }
    norm = sqrt(norm);
    if (!(norm > 0) || !isfinite(norm)) continue;
    for (int k = 0; k < 9; ++k) out[k] /= norm;
    ++count;
  }
  return count;
}
