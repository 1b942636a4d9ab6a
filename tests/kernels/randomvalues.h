// Fixed-seed test values: ordinary numbers with, now and then, the IEEE special cases
// (signed zeros, infinities, NaN, subnormals, huge values) that a vector path must treat
// exactly like the scalar one.
#ifndef TESTS_KERNELS_RANDOMVALUES_H
#define TESTS_KERNELS_RANDOMVALUES_H

#include <cmath>
#include <cstdint>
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

// A NaN of the given bits.
inline double nanOfBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The awkward values: signed zeros and infinities, NaNs of either sign and with a payload,
// subnormals, the smallest normal, huge values whose products overflow.
inline std::vector<double> specialValues() {
  using limits = std::numeric_limits<double>;
  return {0.0,
          -0.0,
          INFINITY,
          -INFINITY,
          NAN,
          nanOfBits(0xfff8000000000000u),
          nanOfBits(0x7ff80000000007a2u),
          limits::denorm_min(),
          -3 * limits::denorm_min(),
          limits::min(),
          -0x1.8p-1030,
          1e300,
          -limits::max(),
          -1e-300};
}

// Values uniform in [-1e3, 1e3), one in oneIn of them (on average) a special value instead.
inline std::vector<double> mixedValues(size_t count, unsigned seed, unsigned oneIn = 16) {
  const std::vector<double> special = specialValues();
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> value(-1e3, 1e3);
  std::vector<double> v(count);
  for (double &x : v) x = rng() % oneIn == 0 ? special[rng() % special.size()] : value(rng);
  return v;
}

// Identical bits, element for element: signs of zero, and NaN against NaN too.
inline bool sameBits(const std::vector<double> &a, const std::vector<double> &b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Identical bits except that any NaN equals any NaN. For two computations of a formula, each
// of which writes the NaN its arithmetic made: where two NaNs meet in one operation, the one
// that comes out depends on the operand order the compiler chose.
inline bool sameValues(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(double)))
      return false;
  return true;
}

#endif
