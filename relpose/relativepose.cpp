/*
 * Chooses among the four motions by vote: decomposeEssential supplies two rotations and one
 * translation, each correspondence becomes a pair of rays, and the rays are tested against the
 * four combinations. A second pass over U then flags the correspondences under the winner.
 * isUsableEssential is a precondition that relativePose does not check itself.
 */
#include "relativepose.h"

#include <math.h>

#include "cheirality.h"
#include "posedecomposition.h"

namespace {

// The two rays of the correspondence at u (x1 y1 w1 x2 y2 w2), false when either is not
// finite.
inline bool raysOf(const double *u, const double K1[9], const double K2[9], double a[3],
                   double b[3]) {
  return calibratedRay(u[0], u[1], K1, a) && calibratedRay(u[3], u[4], K2, b);
}

// Whether t's first entry of largest magnitude is positive.
bool leadsPositive(const double t[3]) {
  // Strict > keeps the first of equal magnitudes: (-2, 2, 1) is judged by its -2 and gives false.
  int largest = 0;
  for (int r = 1; r < 3; ++r)
    if (fabs(t[r]) > fabs(t[largest])) largest = r;
  return t[largest] > 0;
}

}  // namespace

bool isUsableEssential(const double E[9]) {
  bool nonzero = false;
  for (int k = 0; k < 9; ++k) {
    if (!isfinite(E[k])) return false;
    nonzero = nonzero || E[k] != 0;
  }
  return nonzero;
}

ptrdiff_t relativePose(const double E[9], const double *U, ptrdiff_t N, const double K1[9],
                       const double K2[9], double R[9], double t[3], unsigned char *inFront) {
  PoseCandidates candidates;
  decomposeEssential(E, candidates);
  const double minusT[3] = {-candidates.t[0], -candidates.t[1], -candidates.t[2]};
  const double *rotations[4] = {candidates.rotation[0], candidates.rotation[0],
                                candidates.rotation[1], candidates.rotation[1]};
  const double *translations[4] = {candidates.t, minusT, candidates.t, minusT};

  ptrdiff_t counts[4] = {0, 0, 0, 0};
  for (ptrdiff_t i = 0; i < N; ++i) {
    double a[3], b[3];
    if (!raysOf(U + 6 * i, K1, K2, a, b)) continue;
    for (int k = 0; k < 4; ++k) counts[k] += inFrontOfBoth(rotations[k], translations[k], a, b);
  }

  // The most in front; then the larger trace; then t leading positive.
  int best = 0;
  // Candidates 0 and 1 share a rotation, as do 2 and 3, so within a pair the traces tie exactly:
  // with counts 5, 5, 3, 0 the sign of t decides between the first two.
  for (int k = 1; k < 4; ++k) {
    const double *Rk = rotations[k], *Rb = rotations[best];
    double traceK = Rk[0] + Rk[4] + Rk[8], traceBest = Rb[0] + Rb[4] + Rb[8];
    bool better = counts[k] > counts[best] ||
                  (counts[k] == counts[best] &&
                   (traceK > traceBest || (traceK == traceBest && leadsPositive(translations[k]) &&
                                           !leadsPositive(translations[best]))));
    if (better) best = k;
  }
  for (int k = 0; k < 9; ++k) R[k] = rotations[best][k];
  for (int r = 0; r < 3; ++r) t[r] = translations[best][r];

  // R and t are the pose already counted, so the flags set here add up to the returned count.
  if (inFront)
    for (ptrdiff_t i = 0; i < N; ++i) {
      double a[3], b[3];
      inFront[i] = raysOf(U + 6 * i, K1, K2, a, b) && inFrontOfBoth(R, t, a, b);
    }
  return counts[best];
}
