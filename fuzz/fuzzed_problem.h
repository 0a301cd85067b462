// Problems as the windows can give them, drawn from fuzzer bytes: 32-bit integers of any size
// in the typed rows, decimal numbers huge and tiny in what-if rows, any row kinds. Shared by
// the engine fuzzer and the test that replays its findings.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/problem_state.h"

namespace fuzzed {

// The numbers of one problem come as the windows give them: the entry grids' rows and costs
// are 32-bit integers, whose sizes lie in one band of at most 2^band_width (starting anywhere
// from 1 to 2^24, so problems are huge or small as a whole, as when a user works in other
// units), and zeros; what-if rows hold any decimal numbers, in a band of their own starting
// anywhere from 2^-20 to 2^20.
struct NumberBand {
  int low_exponent;
  int width;
  bool integers;
};

inline NumberBand consume_band(FuzzedDataProvider& in, bool integers) {
  NumberBand band;
  band.integers = integers;
  band.low_exponent =
      integers ? in.ConsumeIntegralInRange(0, 24) : in.ConsumeIntegralInRange(-20, 20);
  band.width = in.ConsumeIntegralInRange(0, integers ? 6 : 10);
  return band;
}

inline double consume_number(FuzzedDataProvider& in, const NumberBand& band) {
  const int kind = in.ConsumeIntegralInRange(0, 7);
  if (kind == 0) return 0.0;
  const double sign = kind % 2 == 0 ? -1.0 : 1.0;
  const int exponent = band.low_exponent + in.ConsumeIntegralInRange(0, band.width);
  double size = std::ldexp(in.ConsumeFloatingPointInRange(1.0, 2.0), exponent);
  if (band.integers) size = std::fmin(std::round(size), 2147483647.0);
  return sign * size;
}

// Loads a problem into `state` (counts, rows, costs, equality marks) and returns nothing
// else: the caller builds the tableau and solves.
inline void load_problem(const uint8_t* data, size_t size, TProblemState& state) {
  FuzzedDataProvider in(data, size);
  const int m = in.ConsumeIntegralInRange(1, 12);
  const int n = in.ConsumeIntegralInRange(1, 12);
  state = TProblemState{};
  state.entry_rows = state.tab_rows = m;
  state.entry_vars = state.tab_vars = n;
  const NumberBand grid = consume_band(in, true);
  const NumberBand what_if = consume_band(in, false);
  const int what_if_rows = in.ConsumeIntegralInRange(0, std::min(2, m - 1));
  for (int i = 1; i <= m; ++i) {
    const bool typed_row = i <= m - what_if_rows;
    const NumberBand& band = typed_row ? grid : what_if;
    for (int j = 1; j <= n; ++j) state.a_matrix[i][j] = consume_number(in, band);
    state.b_vector[i] = consume_number(in, band);
    // What-if rows are always <= rows.
    state.equality_row[i] = typed_row && in.ConsumeIntegralInRange(0, 3) == 0;
  }
  for (int j = 1; j <= n; ++j) state.c_vector[j] = consume_number(in, grid);
}

}  // namespace fuzzed
