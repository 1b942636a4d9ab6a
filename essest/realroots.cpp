#include "realroots.h"

#include <float.h>
#include <math.h>

namespace {

const int kMaxIterations = 80;
const double kConverged = 1e-6;  // relative step

// p(t), p'(t) and p''(t) / 2 by Horner's rule, and the sum of |p[i]| |t|^i that bounds its
// rounding.
double evaluate(const double *p, int degree, double t, double &slope, double &bend,
                double &size) {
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

// p(t) rounded to 0 where it is below what Horner's rule can resolve.
double settledValue(const double *p, int degree, double t) {
  double slope, bend, size;
  double value = evaluate(p, degree, t, slope, bend, size);
  return fabs(value) <= 4 * degree * DBL_EPSILON * size ? 0 : value;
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

// The distinct real roots of p in ascending order, given those of p' (critical, ascending,
// count of them): one in each interval between them and +-bound with a change of sign, and
// each critical point where p is zero to its rounding.
int rootsFromCritical(const double *p, int degree, const double *critical, int count,
                      double bound, double *roots) {
  int found = 0;
  double lo = -bound, valueAtLo = settledValue(p, degree, lo);
  for (int k = 0; k <= count; ++k) {
    const double hi = k < count ? critical[k] : bound;
    const double valueAtHi = settledValue(p, degree, hi);
    if (valueAtLo != 0 && valueAtHi != 0 && (valueAtLo < 0) != (valueAtHi < 0))
      roots[found++] = rootBetween(p, degree, lo, hi, valueAtLo, valueAtHi, k == 0 || k == count);
    if (k < count && valueAtHi == 0 && (found == 0 || roots[found - 1] < hi)) roots[found++] = hi;
    lo = hi, valueAtLo = valueAtHi;
  }
  return found;
}

}  // namespace

int realRoots(const double *p, int degree, double *roots) {
  // The derivatives p^(k) / k!, so that their coefficients stay of p's size: row k holds
  // the coefficients of degree - k.
  double derivative[kRealRootsMaxDegree][kRealRootsMaxDegree + 1];
  for (int i = 0; i <= degree; ++i) derivative[0][i] = p[i];
  for (int k = 1; k < degree; ++k)
    for (int i = 0; i <= degree - k; ++i)
      derivative[k][i] = derivative[k - 1][i + 1] * (i + 1) / k;
  const double bound = rootBound(p, degree);
  double critical[kRealRootsMaxDegree], found[kRealRootsMaxDegree];
  // The linear p^(degree-1) has its one root; each lower derivative's roots come from it.
  const double *linear = derivative[degree - 1];
  int count = 0;
  if (fabs(-linear[0] / linear[1]) < bound) critical[count++] = -linear[0] / linear[1];
  for (int k = degree - 2; k >= 0; --k) {
    count = rootsFromCritical(derivative[k], degree - k, critical, count, bound, found);
    for (int i = 0; i < count; ++i) critical[i] = found[i];
  }
  for (int i = 0; i < count; ++i) roots[i] = critical[i];
  return count;
}
