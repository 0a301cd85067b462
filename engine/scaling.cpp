#include "engine/scaling.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/solve_work.h"
#include "engine/vector_clones.h"

namespace {

// Exponents are kept within this range, so that a ratio of two scales stays a finite double
// (below 2^1021): wide enough for rows and columns typed 1e150 apart each way, whose entries
// reach from 1e-300 to 1e300.
constexpr int kExponentLimit = 510;

// Problems whose nonzero numbers all lie in [2^kPlainLowest, 2^(kPlainSpread+1)) keep their
// plain tableau: the integers up to 8191, say, and decimals of two places from 0.01.
constexpr int kPlainSpread = 12;
constexpr int kPlainLowest = -7;

// No exponent: the entry is 0 (or not finite) and says nothing of sizes.
constexpr int kNone = INT_MIN;

// The exponent e with 2^e <= |v| < 2^(e+1): of a normal number, its exponent's bits, with no
// call (a problem of 48 x 49 has thousands of them).
int binary_exponent(double v) {
  const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(v) >> 52) & 0x7ff);
  if (biased == 0x7ff) return kNone;  // not finite
  if (biased == 0) return v == 0.0 ? kNone : std::ilogb(v);
  return biased - 1023;
}

// exponent + shift, or `absent` where there is no exponent (INT_MAX for a minimum, INT_MIN for
// a maximum): by masks, not by a select, which the compiler would make a branch, so that the
// loops over rows and columns vectorise.
inline int shifted_or(int exponent, int shift, int absent) {
  const int none = -static_cast<int>(exponent == kNone);  // all ones where there is none
  return (((exponent & ~none) + shift) & ~none) | (absent & none);
}

// Halfway between the least and the greatest exponent; 0 when there was none.
inline int middle_of(int low, int high) { return low <= high ? (low + high) / 2 : 0; }

// The least and the greatest of exponents shifted, those without an exponent left out.
struct TExponentRange {
  int low = INT_MAX;
  int high = INT_MIN;

  void take(int exponent, int shift) {
    low = std::min(low, shifted_or(exponent, shift, INT_MAX));
    high = std::max(high, shifted_or(exponent, shift, INT_MIN));
  }
  int middle() const { return middle_of(low, high); }
};

// The exponent halfway between the smallest and the largest of count exponents, each shifted
// by shift(k); 0 when none has an exponent.
template <typename Exponent, typename Shift>
int geometric_middle(int count, Exponent exponent, Shift shift) {
  TExponentRange range;
  for (int k = 1; k <= count; ++k) range.take(exponent(k), shift(k));
  return range.middle();
}

int limited(int e) { return std::clamp(e, -kExponentLimit, kExponentLimit); }

// Numbers between 1/128 and 2^kPlainSpread, as typed integers and short decimals mostly are,
// are left as they are: a spread of 2^20 keeps their tableau far above the zero tolerance, and
// scaling would buy nothing. Told by magnitudes, which is quicker than exponents and says the
// same: 2^e <= |v| < 2^(e+1). Zeros and numbers that are not finite say nothing of sizes. The
// magnitudes are compared as the integers of their bits, which order like the numbers and
// vectorise.
VECTOR_CLONES
bool plain_numbers(int m, int n) {
  using Bits = std::int64_t;
  constexpr Bits kSmallest = std::bit_cast<Bits>(1.0 / (1 << -kPlainLowest));
  constexpr Bits kBeyondLargest = std::bit_cast<Bits>(double{1 << (kPlainSpread + 1)});
  constexpr Bits kInfinite = std::bit_cast<Bits>(std::numeric_limits<double>::infinity());
  constexpr Bits kMagnitude = std::numeric_limits<Bits>::max();  // all but the sign bit
  Bits outside = 0;
  auto look_at = [&](const double* values, int count) {
    for (int k = 1; k <= count; ++k) {
      const Bits size = std::bit_cast<Bits>(values[k]) & kMagnitude;
      outside |=
          ((size > 0) & (size < kSmallest)) | ((size >= kBeyondLargest) & (size < kInfinite));
    }
  };
  for (int i = 1; i <= m; ++i) look_at(problem.a_matrix[i], n);
  look_at(problem.b_vector, m);
  look_at(problem.c_vector, n);
  return outside == 0;
}

// Multiplies every entry by the scale of its column over the scale of its row's basic
// variable (direction 1), or the other way round (direction -1): by the ratio, a finite power
// of 2, so that no product on the way leaves the double range.
void rescale(int m, int n, int direction) {
  const auto& scale = solve_work.var_scale;
  const int rhs = n + m + 1;
  // The ratios are powers of 2, so a product by a reciprocal is the quotient to the bit, and
  // takes no division per entry.
  double inverse_scale[MaxDim + 1];
  for (int v = 1; v < rhs; ++v) inverse_scale[v] = 1.0 / scale[v];
  for (int i = 1; i <= m; ++i) {
    double* row = problem.tableau[i];
    const double basic = scale[problem.basis_vars[i]];
    if (direction > 0) {
      const double inverse_basic = 1.0 / basic;
      for (int v = 1; v < rhs; ++v) row[v] = row[v] * (scale[v] * inverse_basic);
      row[rhs] /= basic;
    } else {
      for (int v = 1; v < rhs; ++v) row[v] = row[v] * (basic * inverse_scale[v]);
      row[rhs] *= basic;
    }
  }
  double* cost = problem.tableau[m + 1];
  const double factor = solve_work.cost_scale;
  for (int v = 1; v <= rhs; ++v) {
    const double unit = v < rhs ? scale[v] : 1.0;
    cost[v] = direction > 0 ? cost[v] * unit * factor : cost[v] / unit / factor;
  }
}

using TExponentTable = int[MaxDim + 1][MaxDim + 1];

// The range of column j's exponents, each shifted by its row's and its column's scale, into
// low[j] and high[j]: gathered row by row, along the table's rows, without branches.
inline void gather_column_ranges(int m, int n, const TExponentTable& a_exp, const int* row_exp,
                                 const int* col_exp, int* low, int* high) {
  std::fill(low + 1, low + n + 1, INT_MAX);
  std::fill(high + 1, high + n + 1, INT_MIN);
  for (int i = 1; i <= m; ++i) {
    const int* row = a_exp[i];
    const int row_shift = row_exp[i];
    for (int j = 1; j <= n; ++j) {
      low[j] = std::min(low[j], shifted_or(row[j], row_shift + col_exp[j], INT_MAX));
      high[j] = std::max(high[j], shifted_or(row[j], row_shift + col_exp[j], INT_MIN));
    }
  }
}

// Geometric scaling of the exponents, rows then columns, a few rounds: entries of one row or
// column that differ by a factor of 1e9 end up near 1e-4.5 and 1e4.5 instead of 1e-9 and 1.
// Then each column's largest entry near 1, so that no column is left with every entry small.
// All in integers, so both clones give the same scales.
VECTOR_CLONES
void balance_exponents(int m, int n, const TExponentTable& a_exp, int* row_exp, int* col_exp) {
  int low[MaxDim + 1], high[MaxDim + 1];
  for (int round = 0; round < 4; ++round) {
    for (int i = 1; i <= m; ++i) {
      const int* row = a_exp[i];
      const int row_shift = row_exp[i];
      TExponentRange range;
      for (int j = 1; j <= n; ++j) range.take(row[j], row_shift + col_exp[j]);
      row_exp[i] -= range.middle();
    }
    gather_column_ranges(m, n, a_exp, row_exp, col_exp, low, high);
    for (int j = 1; j <= n; ++j) col_exp[j] -= middle_of(low[j], high[j]);
  }
  gather_column_ranges(m, n, a_exp, row_exp, col_exp, low, high);
  for (int j = 1; j <= n; ++j) {
    if (high[j] != INT_MIN) col_exp[j] -= high[j];
  }
}

}  // namespace

void scale_tableau() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  if (plain_numbers(m, n)) return;  // every scale stays 1
  // Scaling by powers of 2 shifts exponents exactly, so the sizes are worked out on the
  // entries' exponents alone.
  static_assert(MaxDim <= 100, "the exponent table lives on the stack");
  TExponentTable a_exp;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) a_exp[i][j] = binary_exponent(problem.a_matrix[i][j]);
  }
  int row_exp[MaxDim + 1] = {};
  int col_exp[MaxDim + 1] = {};
  balance_exponents(m, n, a_exp, row_exp, col_exp);
  // Every variable also carries the size of the right-hand sides, so that those are near 1.
  // A row without coefficients (0 <= b) says nothing of that size; its own scale brings its b
  // near 1 instead.
  auto has_coefficients = [&](int i) {
    return std::any_of(a_exp[i] + 1, a_exp[i] + n + 1, [](int e) { return e != kNone; });
  };
  auto b_exp = [&](int i) { return binary_exponent(problem.b_vector[i]); };
  const int rhs_exp = geometric_middle(
      m, [&](int i) { return has_coefficients(i) ? b_exp(i) : kNone; },
      [&](int i) { return row_exp[i]; });
  for (int i = 1; i <= m; ++i) {
    if (!has_coefficients(i) && b_exp(i) != kNone) row_exp[i] = rhs_exp - b_exp(i);
  }
  int var_exp[MaxDim + 1];
  for (int j = 1; j <= n; ++j) var_exp[j] = limited(rhs_exp + col_exp[j]);
  for (int i = 1; i <= m; ++i) var_exp[n + i] = limited(rhs_exp - row_exp[i]);
  const int cost_exp = -geometric_middle(
      n, [&](int j) { return binary_exponent(problem.c_vector[j]); },
      [&](int j) { return var_exp[j]; });
  for (int v = 1; v <= n + m; ++v) solve_work.var_scale[v] = std::ldexp(1.0, var_exp[v]);
  solve_work.var_scale[n + m + 1] = solve_work.var_scale[n + m + 2] = 1.0;  // b's column, x0
  solve_work.cost_scale = std::ldexp(1.0, limited(cost_exp));
  solve_work.scaled = true;
  rescale(m, n, 1);
}

void determinant_in_problem_units(int m, int n) {
  if (!solve_work.scaled) return;
  const auto& scale = solve_work.var_scale;
  for (int i = 1; i <= m; ++i) {
    solve_work.basis_determinant *= scale[n + i] / scale[problem.basis_vars[i]];
  }
}

void unscale_tableau(int m, int n) {
  if (!solve_work.scaled) return;
  rescale(m, n, -1);
  solve_work.var_scale = all_ones();
  solve_work.cost_scale = 1.0;
  solve_work.scaled = false;
}
