// The shortest decimal of a stored double: the digits and power of ten that the loader makes
// integral rows of, exactly the number typed. Internal to the engine.
#pragma once

#include <cstdint>

// |v| = digits * 10^exponent, digits the fewest that convert back to v (below 10^17; 0 for a
// zero, or for a number that is not finite).
struct TDecimal {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;
};

// Read at every magnitude from the digits of the scientific form, which are the shortest; for
// the numbers typed, with few places, by a few exact divisions first.
TDecimal shortest_decimal(double v);

// values[0..count) as hundredths, n_k / 100 with |n_k| below 2^50: true exactly when the
// shortest decimal of every one has at most two places (0 has none), as typed numbers mostly
// have. One exact division each, in a pass without branches.
bool as_hundredths(const double* values, int count, std::int64_t* n);
