// Loading the stored problem into exact rationals: the numbers the windows stored as doubles,
// read as the decimals they were typed as.
#pragma once

#include <gmpxx.h>

#include "exact/exact_problem.h"

// The number a stored double stands for: the shortest decimal that converts back to it, so
// that a typed "0,1" is exactly 1/10. Every decimal of up to 15 significant digits within
// the double range is exactly what was typed. Not finite: 0 (the windows store none).
mpq_class typed_value(double stored);

struct TProblemState;

// Reads the problem of `state` (its tab_rows rows and tab_vars variables) into `exact`.
void load_exact_problem(TExactProblem& exact, const TProblemState& state);
// The same for the program's problem.
void load_exact_problem(TExactProblem& exact);
// The same into the `exact` of the last reload, reading again only the rows and the costs whose
// stored numbers have changed since (a what-if solve reads its new row alone). Only for a
// problem that nothing else writes: the solves' own, in exact_results. With `owe`, where every
// integer is a word, the GMP integers of the rows read are owed (TExactProblem::integers_owed).
void reload_exact_problem(TExactProblem& exact, bool owe);
// Writes the GMP integers that `exact` owes, from its words.
void write_owed_integers(TExactProblem& exact);
