// The texts of the sensitivity analysis "Анализ чувствительности": its two tables (the ranges of
// b and of c, every number an exact fraction with its decimal), the notes under them, the plain
// text for the clipboard and the answers of the what-if check. Qt-free, in UTF-8, with the
// typeset minus sign U+2212.
#pragma once

#include <string>
#include <vector>

#include "steps/sensitivity.h"

class TSolveSteps;

inline constexpr char kSensitivityTitle[] = "Анализ чувствительности";

struct TSensitivityTable {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> cells;  // by table row
};

// One row per constraint: its number and sign, b as typed, the dual value, the two ends of b's
// range, z at each and the basic variable that leaves beyond each ("не ограничено" where there
// is no end).
TSensitivityTable rhs_table(const TExactProblem& p, const TSensitivity& s);

// One row per decision variable: its cost, its reduced cost ("в базисе" for a basic one), the
// two ends of the cost's range, z at each and the variable that enters beyond each.
TSensitivityTable cost_table(const TSensitivity& s);

// What the ranges mean, and on a degenerate optimum that another basis may give other ones.
std::vector<std::string> sensitivity_notes(const TSensitivity& s);

// The title, both tables tab-separated and the notes; empty when the last solve has no ranges.
std::string sensitivity_plain_text(TSolveSteps& steps);

// The names of the numbers the what-if check may move: "b1", "c2".
std::string rhs_name(int row);
std::string cost_name(int var);

// The answer of the what-if check for b of `row` (or the cost of `var`) moved to `value`: in the
// range the new z and the values, worked out without a re-solve; out of it the end passed and
// the variable that changes the basis there.
std::string what_if_rhs_text(const TStepTableau& t, const TSensitivity& s, int row,
                             const mpq_class& value);
std::string what_if_cost_text(const TStepTableau& t, const TSensitivity& s, int var,
                              const mpq_class& value);
