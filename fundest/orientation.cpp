/*
 * Tests seven correspondences against F by comparing signs, stopping at the first disagreement.
 */
#include "orientation.h"

#include "matrix3.h"

bool consistentlyOriented(const double *U7, const double *F) {
  // e1 is orthogonal to the columns of F: the largest of their cross products.
  double e[3][3];
  // At rank 2 some columns may be parallel and their product zero, but not all three products
  // vanish.
  cross3(F, F + 3, e[0]);
  cross3(F + 3, F + 6, e[1]);
  cross3(F + 6, F, e[2]);
  int best = 0;
  double largest = dot3(e[0], e[0]);
  for (int k = 1; k < 3; ++k) {
    double size = dot3(e[k], e[k]);
    if (size > largest) largest = size, best = k;
  }
  const double *e1 = e[best];
  double first = 0;
  for (int k = 0; k < 7; ++k) {
    const double *n1 = U7 + 6 * k, *n2 = U7 + 6 * k + 3;
    double line[3], through[3];
    apply3(F, n2, line);
    cross3(e1, n1, through);
    double s = dot3(line, through);
    // The first nonzero s sets the reference: 0, 2, -1 fails at -1.
    if (first == 0) first = s;
    if (s * first < 0) return false;
  }
  return true;
}
