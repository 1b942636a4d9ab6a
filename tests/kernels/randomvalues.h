// Fixed-seed test values: ordinary numbers with, now and then, the IEEE special cases
// (signed zeros, infinities, NaN, subnormals, huge values) that a vector path must treat
// exactly like the scalar one.
#ifndef TESTS_KERNELS_RANDOMVALUES_H
#define TESTS_KERNELS_RANDOMVALUES_H

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

// Ordinary values only, uniform in [-limit, limit).
inline std::vector<double> uniformValues(size_t count, unsigned seed, double limit) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(-limit, limit);
  std::vector<double> v(count);
  for (double &x : v) x = value(rng);
  return v;
}

inline std::vector<double> mixedValues(size_t count, unsigned seed) {
  const double special[] = {0.0,       -0.0,   INFINITY,
                            -INFINITY, NAN,    std::numeric_limits<double>::denorm_min(),
                            1e300,     -1e-300};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  std::vector<double> v(count);
  for (double &x : v) x = rng() % 16 == 0 ? special[rng() % 8] : value(rng);
  return v;
}

// Identical bits, signs of zero included; NaN matches any NaN, since the order of the two
// operands of one operation, which picks the NaN that comes out, is the compiler's.
inline bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(double)))
      return false;
  return true;
}

#endif
