#include <algorithm>

#include "engine/pivoting.h"
#include "engine/solve_record.h"

namespace {

// Registers and counts a step may rely on: a tableau built by vvod_dop for a solvable size.
bool step_in_range() { return solve_fits(problem.tab_rows, problem.tab_vars); }

bool pivot_registers_in_range() {
  const int n = problem.tab_vars;
  const int m = problem.tab_rows;
  return step_in_range() && problem.pivot_col >= 1 && problem.pivot_col <= n &&
         problem.entering_var >= 1 && problem.entering_var <= n + m;
}

bool pivot_row_in_range() {
  return pivot_registers_in_range() && problem.pivot_row >= 1 &&
         problem.pivot_row <= problem.tab_rows;
}

void propose(TOutcome outcome) {
  solve_work.candidate = outcome;
  solve_work.loop_ended = true;
}

}  // namespace

void action1() {
  if (!step_in_range()) return;
  const int m = problem.tab_rows;
  const int n = problem.tab_vars;
  // Every variable owns its column, so slot j is priced by the column of free_vars[j].
  const int slot = choose_entering_slot(m + 1, n);
  if (slot == 0) {
    // No cost is negative: the optimum, once its certificate holds.
    propose(TOutcome::optimum);
    return;
  }
  problem.pivot_col = slot;
  problem.entering_var = problem.free_vars[slot];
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
  if (row == 0) {
    // Nothing bounds the entering variable: z falls without limit along its column.
    problem.pivot_row = 0;
    solve_work.unbounded_var = problem.entering_var;
    propose(TOutcome::unbounded);
    return;
  }
  problem.pivot_row = row;
  record_step(TStepKind::second_phase, problem.entering_var, row, solve_work.lexicographic_tie);
  exchange(problem.pivot_col, row);
}

void action3() {
  if (!pivot_row_in_range()) return;
  divide_row(problem.pivot_row, problem.entering_var, rhs_col());
}

void action4() {
  if (!pivot_row_in_range()) return;
  eliminate(problem.pivot_row, problem.entering_var, problem.tab_rows + 1, rhs_col());
  settle_levels_and_record_solution();
}
