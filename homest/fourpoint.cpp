#include "fourpoint.h"

#include <math.h>

#include "matrix3.h"

namespace {

// Three points nearer one line than this (the determinant of their homogeneous coordinates
// over the product of their norms) give no basis.
const double kCollinear = 1e-10;

// The projective basis of four points p (homogeneous, w = 1): the columns of A are
// lambda_k p_k with lambda_1 p_1 + lambda_2 p_2 + lambda_3 p_3 = p_4, so that A maps the
// unit vectors to the first three points and (1, 1, 1) to the fourth. Cramer's rule on
// [p1 p2 p3]; false when three of the four are (nearly) collinear.
bool projectiveBasis(const double p[4][3], double A[9]) {
  double c23[3], c31[3], c12[3];
  cross3(p[1], p[2], c23);
  cross3(p[2], p[0], c31);
  cross3(p[0], p[1], c12);
  double det = dot3(p[0], c23);
  double scale = sqrt(dot3(p[0], p[0]) * dot3(p[1], p[1]) * dot3(p[2], p[2]));
  if (!(fabs(det) > kCollinear * scale)) return false;
  const double lambda[3] = {dot3(p[3], c23) / det, dot3(p[3], c31) / det, dot3(p[3], c12) / det};
  double norm4 = sqrt(dot3(p[3], p[3]));
  for (int k = 0; k < 3; ++k) {
    // A zero lambda puts the fourth point on the line of the other two.
    if (!(fabs(lambda[k]) * sqrt(dot3(p[k], p[k])) > kCollinear * norm4)) return false;
    for (int r = 0; r < 3; ++r) A[r + 3 * k] = lambda[k] * p[k][r];
  }
  return true;
}

}  // namespace

bool fourPointHomography(const double *const points[4], double H[9]) {
  double target[4][3], source[4][3];
  for (int k = 0; k < 4; ++k) {
    const double *p = points[k];
    target[k][0] = p[0], target[k][1] = p[1], target[k][2] = 1;
    source[k][0] = p[2], source[k][1] = p[3], source[k][2] = 1;
  }
  double B[9], A[9];
  if (!projectiveBasis(target, B) || !projectiveBasis(source, A)) return false;
  // H = B inv(A), inv(A) taken as its adjugate (the scale is free): the rows of adj(A) are
  // the cross products of A's columns.
  double adj[3][3];
  cross3(A + 3, A + 6, adj[0]);
  cross3(A + 6, A, adj[1]);
  cross3(A, A + 3, adj[2]);
  double norm = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      double h = B[r] * adj[0][c] + B[r + 3] * adj[1][c] + B[r + 6] * adj[2][c];
      H[r + 3 * c] = h;
      norm += h * h;
    }
  if (!(norm > 0) || !isfinite(norm)) return false;
  norm = sqrt(norm);
  for (int k = 0; k < 9; ++k) H[k] /= norm;
  return true;
}
