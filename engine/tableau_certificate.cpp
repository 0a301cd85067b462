#include "engine/tableau_certificate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "engine/pivoting.h"
#include "engine/problem_state.h"
#include "engine/solve_work.h"
#include "exact/basis_systems.h"
#include "exact/exact_texts.h"

namespace {

__extension__ typedef __int128 TWide;

// Every integer below stays under 2^40 in magnitude, so that a sum of up to MaxDim products
// of two of them stays far inside 128 bits.
constexpr std::int64_t kLargest = std::int64_t{1} << 40;

// The determinant of the integral rows' basis, rounded to an integer: every value of the
// basis's point and multipliers is an integer over it (Cramer's rule). The loop's pivots
// multiplied that of the stored rows, and each tight row is its stored one times its factor.
// 0 when it is not well below 2^40.
std::int64_t rounded_determinant(const TExactProblem& p, const std::vector<int>& tight) {
  double determinant = solve_work.basis_determinant;
  for (int i : tight) determinant *= nearest_double(p.row_factor[i]);
  const double size = std::round(std::fabs(determinant));
  return size >= 1 && size < static_cast<double>(kLargest / 4) ? static_cast<std::int64_t>(size)
                                                               : 0;
}

// Each value times the determinant, rounded: the numerators over it, within kLargest; false
// when one is not.
bool numerators_over(const std::vector<double>& values, std::int64_t denominator,
                     std::vector<std::int64_t>& numerators) {
  numerators.resize(values.size());
  for (size_t a = 0; a < values.size(); ++a) {
    const double scaled = values[a] * static_cast<double>(denominator);
    if (!(std::fabs(scaled) < static_cast<double>(kLargest))) return false;
    // The nearest integer: below 2^51, adding 1.5 * 2^52 leaves no fraction, and taking it
    // away again is exact.
    const double over = (scaled + 0x1.8p52) - 0x1.8p52;
    numerators[a] = static_cast<std::int64_t>(over);
  }
  return true;
}

// Numerators and denominator divided by their greatest common divisor: lowest terms over one
// denominator, as the exact layer gives its solutions.
void to_lowest_terms(std::vector<std::int64_t>& numerators, std::int64_t& denominator) {
  std::int64_t common = denominator;
  for (size_t a = 0; a < numerators.size() && common != 1; ++a) {
    common = std::gcd(common, numerators[a]);
  }
  if (common <= 1) return;
  for (std::int64_t& n : numerators) n /= common;
  denominator /= common;
}

// Arithmetic modulo the prime 2^31 - 1, whose reduction takes shifts and adds alone; a
// product of two residues fits a word.
constexpr std::uint64_t kPrime = (std::uint64_t{1} << 31) - 1;

// v mod the prime for v < 2^63.
std::uint64_t reduced(std::uint64_t v) {
  v = (v & kPrime) + (v >> 31);
  v = (v & kPrime) + (v >> 31);
  return v >= kPrime ? v - kPrime : v;
}

std::uint64_t residue(std::int64_t v) {
  const std::uint64_t size =
      reduced(v >= 0 ? static_cast<std::uint64_t>(v) : 0 - static_cast<std::uint64_t>(v));
  return v >= 0 || size == 0 ? size : kPrime - size;
}

// B is nonsingular when its determinant is not 0 modulo a prime. The elimination scales rows
// by nonzero pivots, which keeps a zero determinant zero and a nonzero one nonzero, and so
// needs no inverses. False also for the rare nonsingular B whose determinant the prime divides.
bool nonsingular_modulo_prime(const TExactProblem& p, const TBasisSystems& basis,
                              std::vector<std::uint64_t>& residues) {
  const std::vector<int>& tight = basis.tight();
  const std::vector<int>& structural = basis.structural_vars();
  const int k = basis.order();
  residues.resize(static_cast<size_t>(k) * k);
  for (int a = 0; a < k; ++a) {
    const std::int64_t* row = &p.word_a[static_cast<size_t>(tight[a]) * p.vars];
    for (int b = 0; b < k; ++b) {
      residues[static_cast<size_t>(a) * k + b] = residue(row[structural[b] - 1]);
    }
  }
  auto at = [&](int a, int b) -> std::uint64_t& {
    return residues[static_cast<size_t>(a) * k + b];
  };
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    while (pivot < k && at(pivot, c) == 0) ++pivot;
    if (pivot == k) return false;
    if (pivot != c) {
      for (int b = c; b < k; ++b) std::swap(at(pivot, b), at(c, b));
    }
    const std::uint64_t lead = at(c, c);
    for (int a = c + 1; a < k; ++a) {
      const std::uint64_t factor = at(a, c);
      if (factor == 0) continue;
      // lead a_ab - factor a_cb, kept positive by p^2 - factor a_cb.
      for (int b = c + 1; b < k; ++b) {
        at(a, b) = reduced(at(a, b) * lead + (kPrime * kPrime - factor * at(c, b)));
      }
    }
  }
  return true;
}

// Working storage, kept from one solve to the next.
// The loop's basis split as the exact layer splits it: only split is used, never the solver.
TBasisSystems basis;
std::vector<double> values;
std::vector<std::int64_t> point, multipliers;
std::vector<std::uint64_t> residues;

}  // namespace

bool tableau_may_hold_certificate() {
  return solve_work.candidate == TOutcome::optimum &&
         std::fabs(solve_work.basis_determinant) < static_cast<double>(kLargest / 4);
}

bool certificate_from_tableau(const TExactProblem& exact, TCertificate& certificate) {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // The split names a basis of distinct variables of the problem, x0 none of them.
  if (!tableau_may_hold_certificate() || !exact.words || exact.rows != m || exact.vars != n ||
      exact.largest_word >= static_cast<std::uint64_t>(kLargest) || exact.cost_factor >= kLargest ||
      !basis.split(n, m, problem.basis_vars, /*skip_row=*/0, /*limit=*/n + m) ||
      basis.tight().size() != basis.structural_vars().size()) {
    return false;
  }
  const std::vector<int>& tight = basis.tight();
  const std::vector<int>& structural = basis.structural_vars();
  const int k = basis.order();
  const std::int64_t determinant = rounded_determinant(exact, tight);
  if (determinant == 0) return false;
  // The point: the basic decision variables' values in the right-hand sides.
  const int rhs = rhs_col();
  values.resize(static_cast<size_t>(k));
  for (int a = 0; a < k; ++a) values[a] = problem.tableau[basis.structural_rows()[a]][rhs];
  std::int64_t point_denominator = determinant;
  if (!numerators_over(values, determinant, point)) return false;
  // The multipliers of the integral rows and costs: the objective row holds -y_i of the stored
  // row i in its slack's column, and the integral row is the stored one times row_factor.
  const double cost_factor = exact.cost_factor.get_d();
  for (int a = 0; a < k; ++a) {
    const int i = tight[a];
    values[a] =
        -problem.tableau[m + 1][n + 1 + i] * cost_factor / nearest_double(exact.row_factor[i]);
  }
  std::int64_t multiplier_denominator = determinant;
  if (!numerators_over(values, determinant, multipliers)) return false;
  // B x = b on the tight rows, and y^T B = c on the basic decision columns, exactly.
  for (int a = 0; a < k; ++a) {
    const std::int64_t* row = &exact.word_a[static_cast<size_t>(tight[a]) * n];
    TWide sum = -TWide{exact.word_b[tight[a]]} * point_denominator;
    for (int b = 0; b < k; ++b) sum += TWide{row[structural[b] - 1]} * point[b];
    if (sum != 0) return false;
  }
  for (int b = 0; b < k; ++b) {
    const int j = structural[b] - 1;
    TWide sum = -TWide{exact.word_cost[j]} * multiplier_denominator;
    for (int a = 0; a < k; ++a) {
      sum += TWide{exact.word_a[static_cast<size_t>(tight[a]) * n + j]} * multipliers[a];
    }
    if (sum != 0) return false;
  }
  // Then these are the basis's only solutions, which the exact layer gives in lowest terms.
  if (!nonsingular_modulo_prime(exact, basis, residues)) return false;
  to_lowest_terms(point, point_denominator);
  to_lowest_terms(multipliers, multiplier_denominator);
  certificate.outcome = TOutcome::optimum;
  TRationalVector& x = certificate.x;
  x.numerators.resize(static_cast<size_t>(n));
  for (mpz_class& value : x.numerators) value = 0;
  for (int b = 0; b < k; ++b) x.numerators[structural[b] - 1] = static_cast<long>(point[b]);
  x.denominator = static_cast<long>(point_denominator);
  TRationalVector& y = certificate.y;
  y.numerators.resize(static_cast<size_t>(m));
  for (mpz_class& value : y.numerators) value = 0;
  for (int a = 0; a < k; ++a) y.numerators[tight[a]] = static_cast<long>(multipliers[a]);
  y.denominator = static_cast<long>(multiplier_denominator);
  y.denominator *= exact.cost_factor;
  return true;
}
