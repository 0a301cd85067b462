// The systems of one basis, solved exactly. A basic slack's column is the unit vector of its
// row, so with k basic columns that are not slacks (the structural ones: decision variables and
// x0), every system of the basis is the k x k one between those columns and the k rows whose
// slack is not basic (the tight rows); a basic slack takes what the others leave of its row.
// The certificates and the exact finish both work through it.
#pragma once

#include <gmpxx.h>

#include <vector>

#include "exact/exact_linear_solve.h"

class TBasisSystems {
 public:
  // Splits the basic variables basic[1..rows] (the slack of row i = 0..rows-1 is vars + 1 + i),
  // leaving out row skip_row (0: none), whose variable then counts as not basic.
  void split(int vars, int rows, const int* basic, int skip_row = 0);
  // Leaves out the tight row tight()[a], as a system of one row fewer needs.
  void drop_tight(int a) { tight_.erase(tight_.begin() + a); }

  // The rows r = 1..rows whose basic variable is structural, in order, and those variables.
  const std::vector<int>& structural_rows() const { return structural_rows_; }
  const std::vector<int>& structural_vars() const { return structural_vars_; }
  // The rows i = 0..rows-1 whose slack is not basic, in order.
  const std::vector<int>& tight() const { return tight_; }
  int order() const { return static_cast<int>(structural_vars_.size()); }

  // Factors the k x k matrix whose entry (a, b) is entry(tight()[a], structural_vars()[b]),
  // row i's entry in variable v's column. False when the split is not square or the matrix
  // is singular.
  template <class Entry>
  bool factor(Entry entry) {
    const int k = order();
    if (static_cast<int>(tight_.size()) != k) return false;
    if (k == 0) return true;
    matrix_.resize(static_cast<size_t>(k) * k);
    size_t at = 0;
    for (int i : tight_) {
      for (int v : structural_vars_) matrix_[at++] = entry(i, v);
    }
    return solver_.factor(k, matrix_.data());
  }

  // Solves B.u = rhs, or B^T.u = rhs when transposed, for the k entries of rhs (by tight row,
  // or by structural column when transposed): u[a] = numerators[a] / denominator. With k = 0
  // the solution is empty over 1. False when no solution verified (B singular after all).
  bool solve(const mpz_class* rhs, bool transposed, std::vector<mpz_class>& numerators,
             mpz_class& denominator);

 private:
  std::vector<int> structural_rows_, structural_vars_, tight_;
  std::vector<bool> slack_basic_;
  std::vector<mpz_class> matrix_;
  TExactLinearSolver solver_;
};
