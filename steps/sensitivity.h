// How far the data may move: for an optimum, the range of every right-hand side b and of every
// cost cj over which the final basis stays optimal, read off the exact final tableau
// (rationals, no tolerance), and what a change inside a range does to z and the values without
// solving again. Qt-free, for the steps window, the picture and their tests.
//
// With the final tableau's column of row i's slack, B^-1 e_i, the basic values move as
// x_B + delta B^-1 e_i when row i's b (as stored) moves by delta: the basis stays feasible while
// none of them falls below 0 (a basic slack of an equality row must stay at 0), and z moves by
// the row's dual value times delta. A basic variable's cost moving by delta moves the objective
// row by -delta times its tableau row: the basis stays optimal while no reduced cost of a
// variable that may enter falls below 0. A non-basic variable's cost moves its own reduced
// cost alone.
#pragma once

#include <gmpxx.h>

#include <optional>
#include <vector>

#include "exact/exact_problem.h"
#include "steps/step_tableau.h"

class TSolveSteps;

// One end of a range.
struct TRangeEnd {
  bool finite = false;  // false: no limit this way (-inf or +inf)
  mpq_class value;      // the end, as typed
  mpq_class z;          // z there
  // Beyond the end: the basic variable that leaves (a range of b) or the non-basic one that
  // enters (a range of c). 0 when the end is not finite.
  int var = 0;
};

// The range of row i's b as typed (a ">=" row's with its sign as typed) over which the final
// basis stays feasible, and so optimal.
struct TRhsRange {
  int row = 0;                 // 1..m
  bool greater_equal = false;  // typed ">=": stored negated
  mpq_class b;                 // as typed
  mpq_class dual;              // how z moves per unit of b as typed
  TRangeEnd low, high;
};

// The range of the cost cj over which the final basis stays optimal.
struct TCostRange {
  int var = 0;  // j, 1..n
  mpq_class c;
  bool basic = false;
  mpq_class reduced_cost;  // 0 for a basic variable
  TRangeEnd low, high;
};

struct TSensitivity {
  std::vector<TRhsRange> rows;    // by row, from row 1
  std::vector<TCostRange> costs;  // by variable, from x1
  // A basic variable at 0, or a non-basic one that may enter with a reduced cost of 0: another
  // basis may be optimal too, and give other ranges.
  bool degenerate = false;
};

// The ranges of the optimum whose final tableau is `t` (first phase over) for the problem `p`;
// greater_equal[i] (i = 1..m) tells the rows typed ">=". Nothing when `t` is not an optimal
// tableau of `p`.
std::optional<TSensitivity> sensitivity(const TExactProblem& p, const TStepTableau& t,
                                        const std::vector<bool>& greater_equal);

// The same for the last solve that `steps` holds: nothing unless it ended at an optimum.
std::optional<TSensitivity> sensitivity_of(TSolveSteps& steps);

// What moving one number to `value` does, worked out from the final tableau alone.
struct TWhatIf {
  // The value lies in its range: the basis stays, with the z and the values below.
  bool in_range = false;
  // Out of range: the end it passed, -1 the low one and +1 the high one; beyond it the basis
  // changes.
  int passed = 0;
  mpq_class z;
  std::vector<mpq_class> values;  // values[v], v = 1..n+m; values[0] unused
};

// Row `row`'s b (1..m) as typed moved to `value`.
TWhatIf what_if_rhs(const TStepTableau& t, const TSensitivity& s, int row, const mpq_class& value);

// The cost of x`var` (1..n) moved to `value`.
TWhatIf what_if_cost(const TStepTableau& t, const TSensitivity& s, int var, const mpq_class& value);
