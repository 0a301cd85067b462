// The engine alone on fuzzer-chosen problems: integers up to 32 bits, fractions, huge and tiny
// magnitudes, any row kinds. Every solve must end with an outcome, stay inside the arrays
// (the sanitizers watch that) and report only optima that are feasible.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>

#include "engine/problem_state.h"
#include "fuzz/problem_check.h"

namespace {

// The numbers of one problem: zeros, and values whose sizes lie in one band of at most
// 2^band_width, starting anywhere from 2^-20 to 2^31. Problems are thus huge or tiny as a whole,
// as when a user works in other units, while one problem never mixes sizes beyond what double
// precision can pivot on (a problem mixing 1e-9 and 1e9 is ill-conditioned for any solver in
// double precision).
struct NumberBand {
  int low_exponent;
  int width;
  bool integers;
};

NumberBand consume_band(FuzzedDataProvider& in) {
  NumberBand band;
  band.low_exponent = in.ConsumeIntegralInRange(-20, 31);
  band.width = in.ConsumeIntegralInRange(0, 10);
  band.integers = in.ConsumeBool();
  return band;
}

double consume_number(FuzzedDataProvider& in, const NumberBand& band) {
  const int kind = in.ConsumeIntegralInRange(0, 7);
  if (kind == 0) return 0.0;
  const double sign = kind % 2 == 0 ? -1.0 : 1.0;
  const int exponent = band.low_exponent + in.ConsumeIntegralInRange(0, band.width);
  double size = std::ldexp(in.ConsumeFloatingPointInRange(1.0, 2.0), exponent);
  if (band.integers) size = std::fmin(std::round(size), 2147483647.0);
  return sign * size;
}

OriginalRow rows[MaxDim + 1];
double costs[MaxDim + 1];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int m = in.ConsumeIntegralInRange(1, 12);
  const int n = in.ConsumeIntegralInRange(1, 12);
  problem = TProblemState{};
  problem.entry_rows = problem.tab_rows = m;
  problem.entry_vars = problem.tab_vars = n;
  const NumberBand band = consume_band(in);
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) rows[i].a[j] = problem.a_matrix[i][j] = consume_number(in, band);
    rows[i].b = problem.b_vector[i] = consume_number(in, band);
    rows[i].equality = problem.equality_row[i] = in.ConsumeIntegralInRange(0, 3) == 0;
  }
  for (int j = 1; j <= n; ++j) costs[j] = problem.c_vector[j] = consume_number(in, band);

  vvod_dop();
  solve();

  if (!problem.solve_done || problem.outcome == TOutcome::pending) std::abort();
  if (problem.outcome == TOutcome::optimum) check_optimum(rows, m, costs, n);
  return 0;
}
