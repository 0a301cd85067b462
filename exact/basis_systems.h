// The systems of one basis, solved exactly. A basic slack's column is the unit vector of its
// row, so with k basic columns that are not slacks (the structural ones: decision variables and
// x0), every system of the basis is the k x k one between those columns and the k rows whose
// slack is not basic (the tight rows); a basic slack takes what the others leave of its row.
// The certificates and the exact finish both work through it. Its storage is kept from one
// basis to the next.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "exact/exact_linear_solve.h"

class TBasisSystems {
 public:
  // Splits the basic variables basic[1..rows] (the slack of row i = 0..rows-1 is vars + 1 + i),
  // leaving out row skip_row (0: none), whose variable then counts as not basic. False when
  // the list names no basis: a variable twice, or one outside 1..limit.
  bool split(int vars, int rows, const int* basic, int skip_row = 0, int limit = 0);
  // Leaves out the tight row tight()[a], as a system of one row fewer needs.
  void drop_tight(int a) { tight_.erase(tight_.begin() + a); }

  // The rows r = 1..rows whose basic variable is structural, in order, and those variables.
  const std::vector<int>& structural_rows() const { return structural_rows_; }
  const std::vector<int>& structural_vars() const { return structural_vars_; }
  // The rows i = 0..rows-1 whose slack is not basic, in order.
  const std::vector<int>& tight() const { return tight_; }
  int order() const { return static_cast<int>(structural_vars_.size()); }

  // Factors the k x k matrix whose entry (a, b) is entry(tight()[a], structural_vars()[b]),
  // row i's entry in variable v's column: an mpz_class, or a 64-bit word where the caller
  // knows that every entry is one. False when the split is not square or the matrix is
  // singular.
  template <class Entry>
  bool factor(Entry entry) {
    return factor(entry, [](int) -> const mpz_class* { return nullptr; });
  }
  // The same with a common factor of each structural column taken out: divisor(v) points to a
  // positive integer that divides every entry of v's column (nullptr: none), so that columns
  // of very different sizes make a matrix of small integers. The solutions are those of the
  // matrix as it is, all the same.
  template <class Entry, class Divisor>
  bool factor(Entry entry, Divisor divisor) {
    const int k = order();
    if (static_cast<int>(tight_.size()) != k) return false;
    if (k == 0) return true;
    if constexpr (std::is_same_v<decltype(entry(0, 0)), std::int64_t>) {
      divided_ = false;
      return solver_.factor(k, fill(word_matrix_, entry));
    } else {
      take_divisors(divisor);
      fill(matrix_, entry);
      if (divided_) {
        for (int b = 0; b < k; ++b) {
          for (int a = 0; a < k; ++a) {
            mpz_class& value = matrix_[static_cast<size_t>(a) * k + b];
            mpz_divexact(value.get_mpz_t(), value.get_mpz_t(), divisors_[b].get_mpz_t());
          }
        }
      }
      return solver_.factor(k, matrix_.data());
    }
  }

  // Solves B.u = rhs, or B^T.u = rhs when transposed, for the k entries rhs(a), a = 0..k-1 (by
  // tight row, or by structural column when transposed), each an mpz_class or a 64-bit word:
  // u[a] = solution()[a] / denominator(), in lowest terms. With k = 0 the solution is empty over
  // 1. False when no solution verified (B singular after all).
  template <class Rhs>
  bool solve(bool transposed, Rhs rhs) {
    const int k = order();
    if (k == 0) {
      solution_.clear();
      denominator_ = 1;
      return true;
    }
    if constexpr (std::is_same_v<decltype(rhs(0)), std::int64_t>) {
      word_rhs_.resize(k);
      for (int a = 0; a < k; ++a) word_rhs_[a] = rhs(a);
      if (!divided_) return solver_.solve(word_rhs_.data(), transposed, solution_, denominator_);
      rhs_.resize(k);
      for (int a = 0; a < k; ++a) rhs_[a] = word_rhs_[a];
    } else {
      rhs_.resize(k);
      for (int a = 0; a < k; ++a) rhs_[a] = rhs(a);
    }
    return solve_integers(transposed);
  }
  const std::vector<mpz_class>& solution() const { return solution_; }
  const mpz_class& denominator() const { return denominator_; }

 private:
  template <class Value, class Entry>
  const Value* fill(std::vector<Value>& matrix, Entry entry) {
    const int k = order();
    matrix.resize(static_cast<size_t>(k) * k);
    size_t at = 0;
    for (int i : tight_) {
      for (int v : structural_vars_) matrix[at++] = entry(i, v);
    }
    return matrix.data();
  }

  template <class Divisor>
  void take_divisors(Divisor divisor) {
    const int k = order();
    divisors_.resize(k);
    divided_ = false;
    for (int b = 0; b < k; ++b) {
      const mpz_class* d = divisor(structural_vars_[b]);
      divisors_[b] = d != nullptr ? *d : mpz_class(1);
      divided_ = divided_ || divisors_[b] != 1;
    }
  }
  // The system for rhs_ (GMP integers), with the columns' divisors and the right-hand side's
  // common factor taken out, and both put back into the solution.
  bool solve_integers(bool transposed);

  std::vector<int> structural_rows_, structural_vars_, tight_;
  std::vector<char> slack_basic_, seen_;
  std::vector<mpz_class> matrix_, rhs_, solution_;
  // The columns' divisors by structural position, when some is not 1.
  bool divided_ = false;
  std::vector<mpz_class> divisors_;
  mpz_class multiple_, common_, part_;
  std::vector<std::int64_t> word_matrix_, word_rhs_;
  mpz_class denominator_;
  TExactLinearSolver solver_;
};
