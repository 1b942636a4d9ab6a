/*
 * Scores F by handing the scorer a callback that turns column indices into Sampson errors; the
 * scorer gets start and bound, and its result is returned unchanged.
 */
#include "verification.h"

#include "sampsonerrors.h"
#include "sampsonpair.h"

Verification verifyModel(const double *F, const double *P, ptrdiff_t M, ptrdiff_t start,
                         double threshold2, double bound, const Sprt *sprt) {
#ifdef __SSE2__
  // The pair scorer takes no sprt, so a call with one uses scoreModel even under SSE2.
  if (!sprt) {
    // sampsonErrors' steps, with F in lanes once for all the blocks.
    const SampsonLanes lanes = sampsonLanes(F);
    auto pair = [&lanes, P](ptrdiff_t i, ptrdiff_t j) {
      return sampsonPair(lanes, P + 6 * i, P + 6 * j);
    };
    return scoreModelInPairs(pair, M, start, threshold2, bound);
  }
#endif
  auto errors = [F, P](ptrdiff_t first, int count, double *out) {
    sampsonErrors(F, P + 6 * first, count, out);
  };
  return scoreModel(errors, M, start, threshold2, bound, sprt);
}
