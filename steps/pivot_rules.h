// The method's rules for a priced pivot, applied in exact arithmetic to a tableau of the steps
// window. The floating-point loop applies the same rules to its rounded tableau, where a near
// tie may look like a difference and a level just below 0 like 0; the steps window says where
// the two part.
#pragma once

#include "exact/exact_problem.h"
#include "steps/step_tableau.h"

// The variable that enters by the rules, reading the costs of t.cost_row(): under Bland's rule
// the lowest variable number with a negative cost, else the most negative cost, ties to the
// higher slot. 0 when no cost of a variable that may enter is negative.
int rule_entering_var(const TExactProblem& p, const TStepTableau& t, bool bland);

// The row that leaves when `var` enters, by the ratio test: the smallest b / entry over the
// rows with a positive entry and b >= 0, ties to the lowest row (under Bland's rule to the
// lowest basic variable), and in the first phase a tying row of x0 in their place. 0 when no
// row bounds `var`.
int rule_leaving_row(const TStepTableau& t, int var, bool bland);

// The first row whose basic variable is below 0, or 0 when none is.
int negative_basic_row(const TStepTableau& t);
