#include "engine/problem_state.h"

void vvod_dop() {
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // The starting tableau needs rows 1..m+1 and columns 1..n+m+1.
  if (m < 1 || n < 1 || m + 1 > MaxDim || n + m + 1 > MaxDim) return;

  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) problem.unit_matrix[i][j] = i == j ? 1.0 : 0.0;
  }
  for (int j = 1; j <= n; ++j) problem.free_vars[j] = j;
  for (int i = 1; i <= m; ++i) problem.basis_vars[i] = n + i;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) problem.tableau[i][j] = problem.a_matrix[i][j];
  }
  // The slack block is the unit matrix; written as such, it is not read back from unit_matrix.
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= m; ++j) problem.tableau[i][n + j] = i == j ? 1.0 : 0.0;
  }
  for (int j = 1; j <= n; ++j) problem.tableau[m + 1][j] = problem.c_vector[j];
  for (int i = 1; i <= m; ++i) problem.tableau[i][n + m + 1] = problem.b_vector[i];
  problem.tableau[m + 1][n + m + 1] = 0.0;
  for (int j = n + 1; j <= n + m; ++j) problem.tableau[m + 1][j] = 0.0;
}
