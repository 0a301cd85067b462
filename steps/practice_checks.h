// The checks of the practice "Решаю сам": where a tableau stands in the method, the move the
// method's rules make next, and the verdict on a pivot or an end that the student chooses,
// each with its short explanation. Everything is exact: a pivot is accepted only when the
// method may make it (an entering column whose cost is negative, a positive pivot element)
// and the next tableau keeps every b >= 0. Qt-free.
#pragma once

#include <gmpxx.h>

#include <string>

#include "exact/exact_problem.h"
#include "steps/step_tableau.h"

// What the next move of the method is about. The tableau is the practice's own: the first
// phase is laid out (x0's column and the row w) as soon as the equality rows are done and
// some b is negative.
enum class TPracticeStage {
  equalities,         // an equality row's slack is still basic: it leaves, on any nonzero entry
  first_phase_start,  // x0 enters, in the row of the most negative b
  first_phase,        // minimising w = x0
  x0_out,             // no cost of w is negative and x0 = 0 is basic: it leaves on any nonzero
  second_phase,       // minimising z
};

// The ends the student can state.
enum class TClaim {
  optimum,     // "оптимум"
  unbounded,   // "минимума нет"
  infeasible,  // "допустимых решений нет"
};

// The method's next move: a pivot, or the end it has reached.
struct TMove {
  bool is_claim = false;
  TClaim claim = TClaim::optimum;
  int var = 0;  // the entering variable; for "unbounded" the column that nothing bounds
  int row = 0;  // the leaving row
  bool lexicographic = false;  // the lexicographic rule chose the row among ties at level 0
};

enum class TVerdictKind {
  rule,     // the pivot the method's rules choose
  valid,    // a valid pivot that the rules would not choose
  refused,  // a pivot the method may not make
  right,    // a right claim
  wrong,    // a wrong claim
};

struct TVerdict {
  TVerdictKind kind = TVerdictKind::refused;
  std::string text;
  // A pivot refused because the next tableau would have a negative b: that row and that b.
  int negative_row = 0;
  mpq_class negative_b;

  bool accepted() const { return kind == TVerdictKind::rule || kind == TVerdictKind::valid; }
};

// A tableau of the practice with what the rules need beside it.
struct TPracticePosition {
  const TExactProblem& problem;
  // Its run_basis: the ties at level 0 of a run of degenerate pivots go by the lexicographic
  // rule, as in the engine.
  const TStepTableau& tableau;
};

TPracticeStage practice_stage(const TExactProblem& p, const TStepTableau& t);

// True while the equality rows are done and some b is negative, with no first phase yet: the
// practice then lays out x0 (begin_first_phase with the textbook's weights).
bool needs_first_phase(const TExactProblem& p, const TStepTableau& t);

// The row of a basic equality slack that reads 0 = b with b not 0 (no variable that may enter
// is left in it), or 0.
int contradictory_row(const TExactProblem& p, const TStepTableau& t);

TMove rule_move(const TPracticePosition& at);

// The pivot on the element of column `var` (a variable's number, b_col() for the b column, 0
// for the column of the basic variables' names) in tableau row `row` (1..m, or an objective
// row).
TVerdict check_pivot(const TPracticePosition& at, int var, int row);

// A claim of an end; `var` is the column the student points at (0: none), which a claim of
// "unbounded" may name.
TVerdict check_claim(const TPracticePosition& at, TClaim claim, int var = 0);

// "вводим x2, выводим x3 (строка 1), ведущий элемент 2"
std::string pivot_words(const TStepTableau& t, int var, int row);

// "оптимум", "минимума нет", "допустимых решений нет"
std::string claim_name(TClaim claim);
