// What the last solve did, pivot by pivot, so that the way to the answer can be shown: each
// step's entering variable and leaving row, which part of the method made it and whether the
// lexicographic rule broke a tie of its ratio test. Fixed storage: recording allocates nothing.
#pragma once

#include "engine/problem_state.h"
#include "exact/step_kind.h"

struct TRecordedStep {
  TStepKind kind;
  int entering_var;    // its number (x0 is n+m+2); 0 for exact_restart
  int leaving_row;     // 1..m; 0 for exact_restart
  bool lexicographic;  // the row of a degenerate pivot, tied at level 0, chosen lexicographically
  bool exact;          // made by the exact finish
};

// Enough for every pass of the 12-variable Klee-Minty cube (4,095) and far more.
inline constexpr int kMaxRecordedSteps = 8192;

struct TSolveRecord {
  int count = 0;   // steps held in `steps`
  long total = 0;  // steps made; beyond the capacity they are only counted
  TRecordedStep steps[kMaxRecordedSteps];
  // The floating-point loop's first phase relaxes row i by x0_weight[i] times x0 in the rows'
  // own units (0: row i is not relaxed): its scaling makes the weights powers of 2 where the
  // textbook's are 1. The exact finish's first phase relaxes each row below 0 by x0 itself.
  double x0_weight[MaxDim + 1] = {};
};

extern TSolveRecord solve_record;

// Forgets the steps of the last solve.
void clear_solve_record();

void record_step(TStepKind kind, int entering_var, int leaving_row, bool lexicographic = false,
                 bool exact = false);
