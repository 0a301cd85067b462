#include "exact/basis_systems.h"

bool TBasisSystems::split(int vars, int rows, const int* basic, int skip_row, int limit) {
  structural_rows_.clear();
  structural_vars_.clear();
  tight_.clear();
  slack_basic_.assign(rows, 0);
  if (limit > 0) seen_.assign(limit + 1, 0);
  for (int r = 1; r <= rows; ++r) {
    if (r == skip_row) continue;
    const int v = basic[r];
    if (limit > 0) {
      if (v < 1 || v > limit || seen_[v] != 0) return false;
      seen_[v] = 1;
    }
    if (v > vars && v <= vars + rows) {
      slack_basic_[v - vars - 1] = 1;
    } else {
      structural_rows_.push_back(r);
      structural_vars_.push_back(v);
    }
  }
  for (int i = 0; i < rows; ++i) {
    if (slack_basic_[i] == 0) tight_.push_back(i);
  }
  return true;
}
