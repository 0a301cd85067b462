/*
 * Resets only the solve's flags and outcome; tableau and lists stay.
 */
#include "engine/problem_state.h"

void ready_to_solve() {
  problem.solution_found = false;
  problem.solve_done = false;
  problem.outcome = TOutcome::pending;
}
