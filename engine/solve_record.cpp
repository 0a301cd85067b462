/*
 * Logs pivots in one global record, emptied by zeroing its two counters.
 */
#include "engine/solve_record.h"

TSolveRecord solve_record;

// Old entries stay in steps, unread past count; x0_weight keeps its values.
void clear_solve_record() {
  solve_record.count = 0;
  solve_record.total = 0;
}

void record_step(TStepKind kind, int entering_var, int leaving_row, bool lexicographic,
                 bool exact) {
  ++solve_record.total;
  if (solve_record.count == kMaxRecordedSteps) return;
  solve_record.steps[solve_record.count++] = {kind, entering_var, leaving_row, lexicographic,
                                              exact};
}
