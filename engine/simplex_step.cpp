#include <algorithm>
#include <cmath>

#include "engine/pivoting.h"
#include "engine/precise_simplex.h"

namespace {

// Registers and counts a step may rely on: a tableau built by vvod_dop for a solvable size.
bool step_in_range() { return solve_fits(problem.tab_rows, problem.tab_vars); }

bool pivot_registers_in_range() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  return step_in_range() && problem.pivot_col >= 1 && problem.pivot_col <= n &&
         problem.entering_var >= 1 && problem.entering_var <= n + m;
}

// The tableau's optimum, kept while the last resort looks for a better one.
struct Answer {
  double x[MaxDim + 1];
  int basis[MaxDim + 1];
  int free[MaxDim + 1];
  double z;
  double misfit;
};

void keep_answer(Answer& answer, double z) {
  std::copy(problem.x_values, problem.x_values + MaxDim + 1, answer.x);
  std::copy(problem.basis_vars, problem.basis_vars + MaxDim + 1, answer.basis);
  std::copy(problem.free_vars, problem.free_vars + MaxDim + 1, answer.free);
  answer.z = z;
  answer.misfit = basic_solution_misfit();
}

double restore_answer(const Answer& answer) {
  std::copy(answer.x, answer.x + MaxDim + 1, problem.x_values);
  std::copy(answer.basis, answer.basis + MaxDim + 1, problem.basis_vars);
  std::copy(answer.free, answer.free + MaxDim + 1, problem.free_vars);
  return answer.z;
}

void end_solve(TOutcome outcome) {
  problem.outcome = outcome;
  problem.solve_done = true;
  notify_outcome(outcome);
}

}  // namespace

void action1() {
  if (!step_in_range()) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // Every variable owns its column, so slot j is priced by the column of free_vars[j].
  const int slot = choose_entering_slot(m + 1, n);
  if (slot != 0) {
    problem.pivot_col = slot;
    problem.entering_var = problem.free_vars[slot];
    return;
  }
  if (problem.unstable_pivots) solve_basic_solution_afresh();
  double z = -problem.tableau[m + 1][n + m + 1] / problem.cost_scale;
  if (!basic_solution_fits_rows()) {
    // Rounding has led the tableau astray: its optimum does not solve the stored rows.
    if (problem.rebuild_rule == TRebuildRule::on_large_growth) {
      problem.restart_requested = true;
      return;
    }
    // Astray a second time: extended precision with fresh factors at every step decides.
    // Should even that fail to finish, or fit the rows worse, the tableau's answer is the best
    // there is.
    Answer tableau_answer;
    keep_answer(tableau_answer, z);
    switch (solve_precisely()) {
      case TOutcome::infeasible:
        end_solve(TOutcome::infeasible);
        return;
      case TOutcome::unbounded:
        chto_esli();
        end_solve(TOutcome::unbounded);
        return;
      case TOutcome::optimum:
        z = basic_solution_misfit() <= tableau_answer.misfit ? problem.z_value
                                                             : restore_answer(tableau_answer);
        break;
      case TOutcome::pending:
        break;
    }
  }
  problem.z_value = z == 0.0 ? 0.0 : z;  // no "-0"
  notify_solution_found(std::nearbyint(problem.z_value));
  problem.solution_found = true;
  chto_esli();
  end_solve(TOutcome::optimum);
}

void chto_esli() {
  notify_show_what_if();
  if (problem.tab_rows >= MaxDim) return;
  problem.tab_rows += 1;
  // The reserved row will hold a what-if constraint, which is always a <= row.
  problem.equality_row[problem.tab_rows] = false;
}

void action2() {
  if (!pivot_registers_in_range()) return;
  const int row = choose_leaving_row(problem.entering_var);
  if (row == kRebuildBeforePivot) {
    // No pivot this pass: the tableau is rebuilt after it, and the next pass prices afresh.
    problem.tableau_drifted = true;
    problem.pivot_row = 0;
    return;
  }
  if (row == 0) {
    // Nothing bounds the entering variable: z falls without limit along its column.
    chto_esli();
    end_solve(TOutcome::unbounded);
    return;
  }
  problem.pivot_row = row;
  std::copy(problem.free_vars + 1, problem.free_vars + problem.tab_vars + 1,
            problem.previous_free_vars + 1);
  std::copy(problem.basis_vars + 1, problem.basis_vars + problem.tab_rows + 1,
            problem.previous_basis_vars + 1);
  problem.previous_lists_valid = true;
  exchange(problem.pivot_col, row);
}

void action3() {
  if (!pivot_registers_in_range() || problem.pivot_row < 1 || problem.pivot_row > problem.tab_rows)
    return;
  divide_row(problem.pivot_row, problem.entering_var, rhs_col());
}

void action4() {
  if (!pivot_registers_in_range() || problem.pivot_row < 1 || problem.pivot_row > problem.tab_rows)
    return;
  eliminate(problem.pivot_row, problem.entering_var, problem.tab_rows + 1, rhs_col());
  settle_negative_levels();
  record_basic_solution();
}
