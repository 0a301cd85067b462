#include "engine/problem_state.h"
#include "engine/vector_clones.h"

namespace {

// In AVX2 where the processor has it: the unit matrix's rows then become vector stores.
VECTOR_CLONES
void build_starting_tableau(int m, int n) {
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) problem.unit_matrix[i][j] = i == j ? 1.0 : 0.0;
  }
  for (int j = 1; j <= n; ++j) problem.free_vars[j] = j;
  for (int i = 1; i <= m; ++i) problem.basis_vars[i] = n + i;
  // Each constraint row written in one go: its decision block, its slack block (the unit
  // matrix's row, written as such rather than read back) and its right-hand side.
  for (int i = 1; i <= m; ++i) {
    double* row = problem.tableau[i];
    for (int j = 1; j <= n; ++j) row[j] = problem.a_matrix[i][j];
    for (int j = 1; j <= m; ++j) row[n + j] = i == j ? 1.0 : 0.0;
    row[n + m + 1] = problem.b_vector[i];
  }
  // The objective row: the costs, zeros under the slacks, and z = 0.
  double* objective = problem.tableau[m + 1];
  for (int j = 1; j <= n; ++j) objective[j] = problem.c_vector[j];
  for (int j = n + 1; j <= n + m; ++j) objective[j] = 0.0;
  objective[n + m + 1] = 0.0;
}

}  // namespace

void vvod_dop() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // The starting tableau needs rows 1..m+1 and columns 1..n+m+1.
  if (m < 1 || n < 1 || m + 1 > MaxDim || n + m + 1 > MaxDim) return;
  build_starting_tableau(m, n);
}
