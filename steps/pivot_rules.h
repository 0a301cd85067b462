// The method's rules for a priced pivot, applied in exact arithmetic to a tableau of the steps
// window. The floating-point loop applies the same rules to its rounded tableau, where a near
// tie may look like a difference and a level just below 0 like 0; the steps window says where
// the two part.
#pragma once

#include "exact/exact_problem.h"
#include "steps/step_tableau.h"

// The variable that enters by the rules, reading the costs of t.cost_row(): the most negative
// cost, ties to the higher slot. 0 when no cost of a variable that may enter is negative.
int rule_entering_var(const TExactProblem& p, const TStepTableau& t);

// The row that leaves when `var` enters, by the ratio test: the smallest b / entry over the
// rows with a positive entry and b >= 0, ties to the lowest row, and in the first phase a
// tying row of x0 in their place; two or more rows at level 0 (a degenerate pivot) by the
// lexicographic rule on t.run_basis, or on t's own basis where the run begins. `lexicographic`
// (when given) says whether that rule decided. 0 when no row bounds `var`.
int rule_leaving_row(const TStepTableau& t, int var, bool* lexicographic = nullptr);

// Pivots on the variable of `slot` in `row` as the method does, keeping t's run of degenerate
// pivots: a priced pivot (the method's own descent, in either phase) at level 0 begins or goes
// on with a run, any other pivot ends it, and so does the end of the first phase. False,
// changing nothing, when the element is 0.
bool pivot_in_run(TStepTableau& t, int slot, int row, bool priced);
inline void end_degenerate_run(TStepTableau& t) { t.run_basis.clear(); }

// The first row whose basic variable is below 0, or 0 when none is.
int negative_basic_row(const TStepTableau& t);
