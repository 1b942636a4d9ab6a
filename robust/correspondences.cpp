/*
 * Builds an estimator's input in P: finite columns are packed, repeats dropped, the rest shuffled,
 * then normalised. The shuffle must precede the normalisation, which reads at most the first
 * kNormalisationLimit columns and so gets a random sample. C points into the caller's P and
 * normalised, which must outlive it.
 */
#include "correspondences.h"

#include "duplicates.h"

namespace {

const ptrdiff_t kNormalisationLimit = 500;  // columns the normalisation reads

}  // namespace

ptrdiff_t distinctCorrespondences(const double *U, ptrdiff_t N, ptrdiff_t least, double *P,
                                  double *work, size_t workSize, RandomState &random,
                                  unsigned char *flags, ptrdiff_t &finite) {
  finite = copyFiniteColumns(U, N, P, flags);
  if (finite < least) return finite;
  ptrdiff_t M = removeDuplicates(P, finite, work, workSize);
  // With least 8, 10 finite columns of which 6 are distinct return 6 and leave finite at 10.
  if (M < least) return M;
  shuffleColumns(P, M, random);
  return M;
}

ptrdiff_t prepareCorrespondences(const double *U, ptrdiff_t N, ptrdiff_t least, double *P,
                                 double *normalised, double *work, size_t workSize,
                                 RandomState &random, unsigned char *flags, ptrdiff_t &finite,
                                 Correspondences &C) {
  ptrdiff_t M = distinctCorrespondences(U, N, least, P, work, workSize, random, flags, finite);
  if (finite < least || M < least) return M;
  const Normalisation T = robustNormalisation(P, M, kNormalisationLimit, work);
  normaliseColumns(P, M, T, normalised);
  C = Correspondences{P, normalised, M, T};
  return M;
}
