#include "realroots.h"

#include <float.h>
#include <math.h>

namespace {

const int kMaxIterations = 80;
const double kConverged = 1e-6;  // relative step

// p(t), p'(t) and p''(t) / 2 by Horner's rule, and the sum of |p[i]| |t|^i that bounds its
// rounding.
double evaluate(const double *p, int degree, double t, double &slope, double &bend, double &size) {
  double value = p[degree], d = 0, h = 0, s = fabs(p[degree]);
  const double a = fabs(t);
  for (int i = degree - 1; i >= 0; --i) {
    h = h * t + d;
    d = d * t + value;
    value = value * t + p[i];
    s = s * a + fabs(p[i]);
  }
  slope = d;
  bend = h;
  size = s;
  return value;
}

// A power of two B beyond every root's modulus: |p[n]| B^n > sum of |p[i]| B^i (i < n), the
// smallest such power at most twice Cauchy's bound.
double rootBound(const double *p, int degree) {
  auto outside = [p, degree](double b) {
    double lower = 0;
    for (int i = degree - 1; i >= 0; --i) lower = lower * b + fabs(p[i]);
    return fabs(p[degree]) * pow(b, degree) > lower;
  };
  double b = 1;
  if (outside(b)) {
    while (b > DBL_MIN && outside(0.5 * b)) b *= 0.5;
  } else {
    while (b < 1e300 && !outside(b)) b *= 2;
  }
  return b;
}

// The root of p in (lo, hi), where p is monotone and p(lo), p(hi) have opposite signs.
// Halley's steps while the quadratic model holds (its correction to Newton's step is small),
// the step stays within the bracket and shrinks fast enough; halving the bracket otherwise.
// Inside, from the secant's point; in an outer interval (one end at the root bound, where p
// is large), from the middle.
double rootBetween(const double *p, int degree, double lo, double hi, double valueAtLo,
                   double valueAtHi, bool outer) {
  double x = lo + (hi - lo) * (valueAtLo / (valueAtLo - valueAtHi));
  if (outer || !(x > lo && x < hi)) x = 0.5 * (lo + hi);
  double previousStep = hi - lo;
  for (int k = 0; k < kMaxIterations; ++k) {
    double slope, bend, size;
    const double value = evaluate(p, degree, x, slope, bend, size);
    // Within rounding of zero: a smaller step could not tell better from worse.
    if (fabs(value) <= 2 * degree * DBL_EPSILON * size) return x;
    if ((value < 0) == (valueAtLo < 0))
      lo = x;
    else
      hi = x;
    // Newton's step u = f / f', Halley's u / (1 - u f'' / (2 f')), with bend = f'' / 2.
    const double newton = value / slope, correction = newton * bend / slope;
    double next = x - newton / (1 - correction);
    if (!(fabs(correction) < 0.5) || !(next > lo && next < hi) ||
        fabs(next - x) > 0.5 * fabs(previousStep))
      next = 0.5 * (lo + hi);
    previousStep = next - x;
    // Newton's step this short: the error left is about its cube.
    if (fabs(newton) <= kConverged * fabs(next) || !(hi - lo > 0)) return next;
    x = next;
  }
  return x;
}

// A Sturm sequence of p: p, p', then each the negated remainder of the two before it, each
// scaled by a positive factor to coefficients of size 1 at most. Where a remainder vanishes
// to the rounding of the division, the sequence ends at p's greatest common divisor with p'
// (repeated roots), and still counts p's distinct roots.
struct SturmSequence {
  double s[kRealRootsMaxDegree + 1][kRealRootsMaxDegree + 1];
  int degree[kRealRootsMaxDegree + 1];
  int length;
};

void scaleToUnit(double *q, int degree) {
  double largest = 0;
  for (int i = 0; i <= degree; ++i)
    if (fabs(q[i]) > largest) largest = fabs(q[i]);
  for (int i = 0; i <= degree; ++i) q[i] /= largest;
}

void buildSturm(const double *p, int degree, SturmSequence &S) {
  for (int i = 0; i <= degree; ++i) S.s[0][i] = p[i];
  for (int i = 0; i < degree; ++i) S.s[1][i] = p[i + 1] * (i + 1);
  S.degree[0] = degree, S.degree[1] = degree - 1;
  scaleToUnit(S.s[0], degree);
  scaleToUnit(S.s[1], degree - 1);
  S.length = 2;
  while (S.degree[S.length - 1] > 0) {
    const double *a = S.s[S.length - 2], *b = S.s[S.length - 1];
    const int da = S.degree[S.length - 2], db = S.degree[S.length - 1];
    double r[kRealRootsMaxDegree + 1];
    for (int i = 0; i <= da; ++i) r[i] = a[i];
    double largestQuotient = 0;  // times b's largest coefficient, 1: the rounding's scale
    for (int i = da; i >= db; --i) {
      const double q = r[i] / b[db];
      for (int j = 0; j <= db; ++j) r[i - db + j] -= q * b[j];
      if (fabs(q) > largestQuotient) largestQuotient = fabs(q);
    }
    int dr = db - 1;
    const double tiny =
        64 * kRealRootsMaxDegree * DBL_EPSILON * (largestQuotient > 1 ? largestQuotient : 1);
    while (dr >= 0 && fabs(r[dr]) <= tiny) --dr;
    if (dr < 0) break;  // b divides a: the sequence ends at the common divisor
    double *next = S.s[S.length];
    for (int i = 0; i <= dr; ++i) next[i] = -r[i];
    scaleToUnit(next, dr);
    S.degree[S.length++] = dr;
  }
}

// The sign changes of the sequence at t, zeros skipped; the sign of p(t) in valueAtT.
int signChanges(const SturmSequence &S, double t, double &valueAtT) {
  int changes = 0;
  double last = 0;
  for (int k = 0; k < S.length; ++k) {
    const double *q = S.s[k];
    double v = q[S.degree[k]];
    for (int i = S.degree[k] - 1; i >= 0; --i) v = v * t + q[i];
    if (k == 0) valueAtT = v;
    if (v == 0) continue;
    if (last != 0 && (v < 0) != (last < 0)) ++changes;
    last = v;
  }
  return changes;
}

const int kMaxSplits = 200;  // of intervals, in all: bounds the time of a pathological p

}  // namespace

int realRoots(const double *p, int degree, double *roots) {
  if (degree == 1) {
    roots[0] = -p[0] / p[1];
    return 1;
  }
  SturmSequence S;
  buildSturm(p, degree, S);
  const double bound = rootBound(p, degree);
  // Intervals (lo, hi] to look into, the leftmost on top: its ends' sign changes and p's
  // values there.
  struct Interval {
    double lo, hi, valueAtLo, valueAtHi;
    int changesAtLo, changesAtHi;
  } stack[4 * kRealRootsMaxDegree + 8];
  int top = 0, found = 0, splits = 0;
  Interval &all = stack[top++];
  all.lo = -bound, all.hi = bound;
  all.changesAtLo = signChanges(S, all.lo, all.valueAtLo);
  all.changesAtHi = signChanges(S, all.hi, all.valueAtHi);
  while (top > 0 && found < degree) {
    const Interval I = stack[--top];
    const int count = I.changesAtLo - I.changesAtHi;
    if (count <= 0) continue;
    const bool signChange = (I.valueAtLo < 0) != (I.valueAtHi < 0) && I.valueAtLo != 0;
    if (count == 1 && signChange) {
      roots[found++] = rootBetween(p, degree, I.lo, I.hi, I.valueAtLo, I.valueAtHi,
                                   I.lo == -bound || I.hi == bound);
      continue;
    }
    double mid = 0.5 * (I.lo + I.hi);
    // Roots closer than the rounding of their place: one root, a repeated or a cluster.
    const double width = I.hi - I.lo, place = fabs(I.lo) > fabs(I.hi) ? fabs(I.lo) : fabs(I.hi);
    if (!(mid > I.lo && mid < I.hi) || width <= 1e-12 * place || ++splits > kMaxSplits ||
        top + 2 > int(sizeof stack / sizeof stack[0])) {
      roots[found++] = mid;
      continue;
    }
    double valueAtMid;
    int changesAtMid = signChanges(S, mid, valueAtMid);
    if (valueAtMid == 0) {  // a root at the split: split beside it, to bracket it
      mid = I.lo + 0.4375 * width;
      changesAtMid = signChanges(S, mid, valueAtMid);
    }
    Interval &right = stack[top++];
    right.lo = mid, right.hi = I.hi, right.valueAtLo = valueAtMid, right.valueAtHi = I.valueAtHi;
    right.changesAtLo = changesAtMid, right.changesAtHi = I.changesAtHi;
    Interval &left = stack[top++];
    left.lo = I.lo, left.hi = mid, left.valueAtLo = I.valueAtLo, left.valueAtHi = valueAtMid;
    left.changesAtLo = I.changesAtLo, left.changesAtHi = changesAtMid;
  }
  return found;
}
