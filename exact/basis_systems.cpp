#include "exact/basis_systems.h"

void TBasisSystems::split(int vars, int rows, const int* basic, int skip_row) {
  structural_rows_.clear();
  structural_vars_.clear();
  tight_.clear();
  slack_basic_.assign(rows, false);
  for (int r = 1; r <= rows; ++r) {
    if (r == skip_row) continue;
    const int v = basic[r];
    if (v > vars && v <= vars + rows) {
      slack_basic_[v - vars - 1] = true;
    } else {
      structural_rows_.push_back(r);
      structural_vars_.push_back(v);
    }
  }
  for (int i = 0; i < rows; ++i) {
    if (!slack_basic_[i]) tight_.push_back(i);
  }
}

bool TBasisSystems::solve(const mpz_class* rhs, bool transposed, std::vector<mpz_class>& numerators,
                          mpz_class& denominator) {
  if (order() == 0) {
    numerators.clear();
    denominator = 1;
    return true;
  }
  return solver_.solve(rhs, transposed, numerators, denominator);
}
