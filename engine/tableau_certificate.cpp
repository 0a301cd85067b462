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

// The problem's integers used here stay under 2^40 in magnitude, and the determinant and every
// numerator under 2^62, so that a sum of up to MaxDim + 1 products of one of each stays far
// inside 128 bits.
constexpr std::int64_t kLargest = std::int64_t{1} << 40;
constexpr double kLargestEstimate = 0x1p61;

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

std::uint64_t times(std::uint64_t a, std::uint64_t b) { return reduced(a * b); }

// a^-1 = a^(p-2) (Fermat), for a residue a != 0.
std::uint64_t inverse(std::uint64_t a) {
  std::uint64_t result = 1;
  for (std::uint64_t e = kPrime - 2; e != 0; e >>= 1) {
    if (e & 1) result = times(result, a);
    a = times(a, a);
  }
  return result;
}

// B factored modulo the prime: the elimination E B = U scales rows by their pivots in place
// of dividing (row a := lead row a - factor row c), and keeps each step's factor where it
// made the zero, and its row swap.
struct TModularBasis {
  int k = 0;
  std::vector<std::uint64_t> rows;
  std::vector<int> swapped_with;
  bool odd_swaps = false;
  std::vector<std::uint64_t> transformed_rhs;  // E b, while the systems are solved

  std::uint64_t& at(int a, int b) { return rows[static_cast<size_t>(a) * k + b]; }
};

// False where B is singular modulo the prime, and so when it is singular.
bool eliminate(TModularBasis& f) {
  const int k = f.k;
  f.swapped_with.resize(static_cast<size_t>(k));
  f.odd_swaps = false;
  for (int c = 0; c < k; ++c) {
    int pivot = c;
    while (pivot < k && f.at(pivot, c) == 0) ++pivot;
    if (pivot == k) return false;
    f.swapped_with[c] = pivot;
    if (pivot != c) {
      for (int b = c; b < k; ++b) std::swap(f.at(pivot, b), f.at(c, b));
      f.odd_swaps = !f.odd_swaps;
    }
    const std::uint64_t lead = f.at(c, c);
    for (int a = c + 1; a < k; ++a) {
      const std::uint64_t factor = f.at(a, c);
      if (factor == 0) continue;
      // lead a_ab - factor a_cb, kept positive by p^2 - factor a_cb.
      for (int b = c + 1; b < k; ++b) {
        f.at(a, b) = reduced(f.at(a, b) * lead + (kPrime * kPrime - factor * f.at(c, b)));
      }
    }
  }
  return true;
}

// From the factors: det B, the solution u of B u = b, and w of B^T w = c. U u = E b, and
// B^T = U^T E^-T, so w = E^T v with U^T v = c. One inverse serves every pivot and the
// scalings.
void solve_both(TModularBasis& f, const std::vector<std::uint64_t>& b,
                const std::vector<std::uint64_t>& c, std::uint64_t& determinant,
                std::vector<std::uint64_t>& u, std::vector<std::uint64_t>& w) {
  const int k = f.k;
  // prefix[a] = the product of pivots 0..a, then pivot_inverse[a] = 1 / pivot a.
  std::vector<std::uint64_t>& prefix = w;
  prefix.resize(static_cast<size_t>(k));
  u.resize(static_cast<size_t>(k));
  std::uint64_t product = 1, scaling = 1;
  for (int a = 0; a < k; ++a) {
    prefix[a] = product = times(product, f.at(a, a));
    // Each row that step a scaled, by its pivot.
    for (int below = a + 1; below < k; ++below) {
      if (f.at(below, a) != 0) scaling = times(scaling, f.at(a, a));
    }
  }
  const std::uint64_t all_inverse = inverse(times(product, scaling));
  // det B = (+-) the pivots' product over the scalings.
  determinant = times(product, times(all_inverse, product));
  if (f.odd_swaps && determinant != 0) determinant = kPrime - determinant;
  std::vector<std::uint64_t>& pivot_inverse = u;
  std::uint64_t prefix_inverse = times(all_inverse, scaling);
  for (int a = k - 1; a >= 0; --a) {
    pivot_inverse[a] = a > 0 ? times(prefix_inverse, prefix[a - 1]) : prefix_inverse;
    prefix_inverse = times(prefix_inverse, f.at(a, a));
  }
  // U^T v = c, forward, into w.
  for (int col = 0; col < k; ++col) {
    std::uint64_t sum = c[col];
    for (int a = 0; a < col; ++a) sum = reduced(sum + kPrime * kPrime - f.at(a, col) * w[a]);
    w[col] = times(sum, pivot_inverse[col]);
  }
  // E b, by the elimination's steps in their order, into eb; then U u = E b, backward, over
  // pivot_inverse in place.
  std::vector<std::uint64_t>& eb = f.transformed_rhs;
  eb.assign(b.begin(), b.end());
  for (int step = 0; step < k; ++step) {
    std::swap(eb[step], eb[f.swapped_with[step]]);
    const std::uint64_t lead = f.at(step, step);
    for (int a = step + 1; a < k; ++a) {
      const std::uint64_t factor = f.at(a, step);
      if (factor != 0) eb[a] = reduced(eb[a] * lead + (kPrime * kPrime - factor * eb[step]));
    }
  }
  for (int a = k - 1; a >= 0; --a) {
    std::uint64_t sum = eb[a];
    for (int col = a + 1; col < k; ++col) {
      sum = reduced(sum + kPrime * kPrime - f.at(a, col) * u[col]);
    }
    u[a] = times(sum, pivot_inverse[a]);
  }
  // w := E^T v, the steps' transposes in reverse: step c's (row a := lead row a - factor row c)
  // takes factor w_a from w_c and scales w_a by lead; then its swap.
  for (int step = k - 1; step >= 0; --step) {
    const std::uint64_t lead = f.at(step, step);
    for (int a = step + 1; a < k; ++a) {
      const std::uint64_t factor = f.at(a, step);
      if (factor == 0) continue;
      w[step] = reduced(w[step] + kPrime * kPrime - factor * w[a]);
      w[a] = times(w[a], lead);
    }
    std::swap(w[step], w[f.swapped_with[step]]);
  }
}

// The integer with residue `wanted` nearest to `estimate`: the integer sought wherever the
// estimate is off by less than half the prime. False when the estimate is beyond 2^61.
bool integer_near(double estimate, std::uint64_t wanted, std::int64_t& value) {
  if (!(std::fabs(estimate) < kLargestEstimate)) return false;
  const auto near = static_cast<std::int64_t>(estimate);
  std::uint64_t gap = wanted + kPrime - residue(near);
  if (gap >= kPrime) gap -= kPrime;
  value = near + (gap <= kPrime / 2 ? static_cast<std::int64_t>(gap)
                                    : static_cast<std::int64_t>(gap) - std::int64_t{kPrime});
  return true;
}

// |det B| from its estimate and det B modulo the prime. The estimate's sign follows the
// tableau's order of rows, not the split's, so the residue of either sign may be the one
// meant: the nearer names it. 0 where out of reach.
std::int64_t determinant_size(double estimate, std::uint64_t modular, std::uint64_t& size_residue) {
  std::int64_t plus = 0, minus = 0;
  const std::uint64_t negated = modular == 0 ? 0 : kPrime - modular;
  if (!integer_near(estimate, modular, plus) || !integer_near(estimate, negated, minus)) return 0;
  const bool plus_nearer = std::fabs(static_cast<double>(plus) - estimate) <=
                           std::fabs(static_cast<double>(minus) - estimate);
  size_residue = plus_nearer ? modular : negated;
  const std::int64_t size = plus_nearer ? plus : minus;
  return size > 0 ? size : 0;
}

// The numerators of values over |det B|, each value times it, rounded: where |det B| is small
// enough for the doubles to name them alone.
bool rounded_numerators(const std::vector<double>& values, std::int64_t denominator,
                        std::vector<std::int64_t>& numerators) {
  numerators.resize(values.size());
  for (size_t a = 0; a < values.size(); ++a) {
    const double scaled = values[a] * static_cast<double>(denominator);
    if (!(std::fabs(scaled) < static_cast<double>(kLargest))) return false;
    // The nearest integer: below 2^51, adding 1.5 * 2^52 leaves no fraction, and taking it
    // away again is exact.
    numerators[a] = static_cast<std::int64_t>((scaled + 0x1.8p52) - 0x1.8p52);
  }
  return true;
}

// The same where the doubles cannot name them alone: each the integer nearest its estimate
// whose residue is det B times that of the solution.
bool numerators_by_residues(const std::vector<double>& values, std::int64_t denominator,
                            std::uint64_t denominator_residue,
                            const std::vector<std::uint64_t>& solution,
                            std::vector<std::int64_t>& numerators) {
  numerators.resize(values.size());
  for (size_t a = 0; a < values.size(); ++a) {
    const double estimate = values[a] * static_cast<double>(denominator);
    if (!integer_near(estimate, times(denominator_residue, solution[a]), numerators[a])) {
      return false;
    }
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

// Working storage, kept from one solve to the next.
// The loop's basis split as the exact layer splits it: only split is used, never the solver.
TBasisSystems basis;
TModularBasis modular;
std::vector<double> row_factors, point_values, multiplier_values;
std::vector<std::int64_t> point, multipliers;
std::vector<std::uint64_t> rhs_residues, cost_residues, point_residues, multiplier_residues;

// B modulo the prime, factored; false where B is singular.
bool factor_modulo_prime(const TExactProblem& p) {
  const std::vector<int>& tight = basis.tight();
  const std::vector<int>& structural = basis.structural_vars();
  const int k = modular.k = basis.order();
  modular.rows.resize(static_cast<size_t>(k) * k);
  for (int a = 0; a < k; ++a) {
    const std::int64_t* row = &p.word_a[static_cast<size_t>(tight[a]) * p.vars];
    for (int b = 0; b < k; ++b) modular.at(a, b) = residue(row[structural[b] - 1]);
  }
  return eliminate(modular);
}

// B x = D b on the tight rows and y^T B = D c on the basic decision columns, exactly. Every
// term is below 2^102, and there are at most MaxDim + 1 of them.
bool solve_exactly(const TExactProblem& p, std::int64_t denominator) {
  const std::vector<int>& tight = basis.tight();
  const std::vector<int>& structural = basis.structural_vars();
  const int k = basis.order();
  const int n = p.vars;
  for (int a = 0; a < k; ++a) {
    const std::int64_t* row = &p.word_a[static_cast<size_t>(tight[a]) * n];
    TWide sum = -TWide{p.word_b[tight[a]]} * denominator;
    for (int b = 0; b < k; ++b) sum += TWide{row[structural[b] - 1]} * point[b];
    if (sum != 0) return false;
  }
  for (int b = 0; b < k; ++b) {
    const int j = structural[b] - 1;
    TWide sum = -TWide{p.word_cost[j]} * denominator;
    for (int a = 0; a < k; ++a) {
      sum += TWide{p.word_a[static_cast<size_t>(tight[a]) * n + j]} * multipliers[a];
    }
    if (sum != 0) return false;
  }
  return true;
}

// The numerators of the point and the multipliers over |det B|, and that; 0 where none solve
// the systems exactly, or B is singular.
std::int64_t solve_over_determinant(const TExactProblem& p, double estimate) {
  if (estimate < static_cast<double>(kLargest / 4)) {
    const auto rounded = static_cast<std::int64_t>(std::round(estimate));
    if (rounded >= 1 && rounded_numerators(point_values, rounded, point) &&
        rounded_numerators(multiplier_values, rounded, multipliers) && solve_exactly(p, rounded)) {
      return factor_modulo_prime(p) ? rounded : 0;
    }
  }
  if (!factor_modulo_prime(p)) return 0;
  const int k = modular.k;
  rhs_residues.resize(static_cast<size_t>(k));
  cost_residues.resize(static_cast<size_t>(k));
  for (int a = 0; a < k; ++a) {
    rhs_residues[a] = residue(p.word_b[basis.tight()[a]]);
    cost_residues[a] = residue(p.word_cost[basis.structural_vars()[a] - 1]);
  }
  std::uint64_t determinant_residue = 0, size_residue = 0;
  solve_both(modular, rhs_residues, cost_residues, determinant_residue, point_residues,
             multiplier_residues);
  const std::int64_t size = determinant_size(estimate, determinant_residue, size_residue);
  if (size == 0 ||
      !numerators_by_residues(point_values, size, size_residue, point_residues, point) ||
      !numerators_by_residues(multiplier_values, size, size_residue, multiplier_residues,
                              multipliers) ||
      !solve_exactly(p, size)) {
    return 0;
  }
  return size;
}

}  // namespace

bool tableau_may_hold_certificate() {
  return solve_work.candidate == TOutcome::optimum &&
         std::fabs(solve_work.basis_determinant) < kLargestEstimate;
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
  // |det B| of the integral rows: the loop's pivots multiplied that of the stored rows, and
  // each tight row is its stored one times its factor.
  row_factors.resize(static_cast<size_t>(k));
  double estimate = std::fabs(solve_work.basis_determinant);
  for (int a = 0; a < k; ++a) {
    row_factors[a] = nearest_double(exact.row_factor[tight[a]]);
    estimate *= row_factors[a];
  }
  if (!(estimate < kLargestEstimate)) return false;
  // The point: the basic decision variables' values in the right-hand sides. The multipliers
  // of the integral rows and costs: the objective row holds -y_i of the stored row i in its
  // slack's column, and the integral row is the stored one times row_factor.
  const int rhs = rhs_col();
  const double cost_factor = exact.cost_factor.get_d();
  point_values.resize(static_cast<size_t>(k));
  multiplier_values.resize(static_cast<size_t>(k));
  for (int a = 0; a < k; ++a) {
    point_values[a] = problem.tableau[basis.structural_rows()[a]][rhs];
    multiplier_values[a] = -problem.tableau[m + 1][n + 1 + tight[a]] * cost_factor / row_factors[a];
  }
  // B is nonsingular, so these are the basis's only solutions, which the exact layer gives in
  // lowest terms.
  std::int64_t point_denominator = solve_over_determinant(exact, estimate);
  if (point_denominator == 0) return false;
  std::int64_t multiplier_denominator = point_denominator;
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
