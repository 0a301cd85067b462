// The texts of the way to the answer: headings, tableau cells, the closing summary and the
// plain text for the clipboard. Numbers carry the typeset minus sign U+2212; the plain text
// has ASCII minus signs and tab-separated tableaux. Qt-free, in UTF-8.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

#include "steps/solve_steps.h"

// "−7/3", "0", "12": the fraction in lowest terms.
std::string number_text(const mpq_class& value);

// "x3"; the first phase's auxiliary variable is "x0".
std::string variable_name(const TStepTableau& t, int var);
std::string variable_name(int var, int rows, int vars);

// "Проход 1 · вторая фаза · z после прохода = −12 · вводим x2, выводим x3 (строка 1),
// ведущий элемент 2", with the rule that chose the pivot where it was not the plain one.
std::string pass_heading(const TPass& pass, const TStepTableau& before, bool from_final_basis);

// The heading of a pass whose tableau cannot be replayed (see TSolveSteps::tableau), from
// what the engine recorded of it.
std::string recorded_pass_heading(const TPass& pass, int rows, int vars);

// The tableau as the window shows it: a header row ("Базис", x1.., x0 while the first phase
// is on, "b") over one row per constraint (headed by its basic variable), the objective row
// "z" and the first phase's row "w".
struct TTableauTexts {
  std::vector<int> columns;  // the tableau column of each grid column from 1
  std::vector<int> rows;     // the tableau row of each grid row from 0
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> cells;  // by grid row, first the row's name
};
TTableauTexts tableau_texts(const TStepTableau& t);

// What the window lists, in order: the passes it shows, with a line in place of those it
// leaves out.
struct TStepsItem {
  long pass = -1;    // the pass shown, or -1 for a line
  std::string line;  // a line's text
};
std::vector<TStepsItem> steps_items(const TSolveSteps& steps);

// The opening lines: the problem as solved (the objective, each row as typed, what-if rows
// marked, x ≥ 0), what each additional variable stands for ("x4 — остаток строки 1") and what
// the objective rows' b holds.
std::vector<std::string> problem_lines(const TSolveSteps& steps);

// The closing lines: for an optimum z, the values, the dual values of the constraints for
// their b as typed and the reduced costs; for an infeasible problem the multipliers that
// prove it; for an unbounded one the ray.
std::vector<std::string> summary_lines(TSolveSteps& steps);

// The problem, every pass's heading and tableau and the summary, tab-separated, with ASCII
// minus signs; after an optimum then the tables of the sensitivity analysis
// (sensitivity_text.h).
std::string steps_plain_text(TSolveSteps& steps);

// The text with every U+2212 replaced by "-".
std::string ascii_minus(std::string text);
