#include "verification.h"

#include "sampsonerrors.h"

Verification verifyModel(const double *F, const double *P, ptrdiff_t M, ptrdiff_t start,
                         double threshold2, double bound, const Sprt *sprt) {
  auto errors = [F, P](ptrdiff_t first, int count, double *out) {
    sampsonErrors(F, P + 6 * first, count, out);
  };
  return scoreModel(errors, M, start, threshold2, bound, sprt);
}
