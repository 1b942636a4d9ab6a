#include "transfererrors.h"

void transferErrors(const double *H, const double *U, int count, double *errors) {
  for (int k = 0; k < count; ++k) {
    const double *u = U + 6 * k;
    double x = H[0] * u[0] + H[3] * u[1] + H[6];
    double y = H[1] * u[0] + H[4] * u[1] + H[7];
    double w = H[2] * u[0] + H[5] * u[1] + H[8];
    // (u2 w - x) / w without the division of each coordinate.
    double dx = u[3] * w - x, dy = u[4] * w - y;
    errors[k] = (dx * dx + dy * dy) / (w * w);
  }
}
