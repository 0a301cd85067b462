// Puts a small problem into the shared state the way the entry window does.
#pragma once

#include <vector>

#include "engine/problem_state.h"

// One row as a.x <= b, or a.x = b when equality is set; a ">=" row has to be negated by the
// caller.
struct LoadedRow {
  std::vector<double> a;
  double b;
  bool equality = false;
};

// Resets the whole state first, so nothing survives from an earlier problem. Each row's a needs at
// least c.size() entries.
inline void load_problem(const std::vector<LoadedRow>& rows, const std::vector<double>& c) {
  problem = TProblemState{};
  const int m = static_cast<int>(rows.size());
  const int n = static_cast<int>(c.size());
  problem.entry_rows = problem.tab_rows = m;
  problem.entry_vars = problem.tab_vars = n;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) problem.a_matrix[i][j] = rows[i - 1].a[j - 1];
    problem.b_vector[i] = rows[i - 1].b;
    problem.equality_row[i] = rows[i - 1].equality;
  }
  for (int j = 1; j <= n; ++j) problem.c_vector[j] = c[j - 1];
  vvod_dop();
}
