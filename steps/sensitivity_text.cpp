/*
 * Words the ranges of a sensitivity analysis in Russian. Small formatters turn numbers, variables
 * and range ends into strings; the two table builders fill their cells with them, and
 * sensitivity_plain_text() joins both tables and the notes. The what-if functions take the outcome
 * of what_if_rhs() or what_if_cost() and choose between an in-range and an out-of-range answer. An
 * end's value, z and var count only when it is finite.
 */
#include "steps/sensitivity_text.h"

#include "exact/exact_texts.h"
#include "steps/solve_steps.h"

namespace {

// A std::string, so that kMinus + "∞" concatenates; two literals joined by + would not compile.
const std::string kMinus = "\u2212";
const char kUnlimited[] = "не ограничено";

// Works byte by byte, which UTF-8 allows: the byte of '-' never occurs within a longer character.
// It replaces every hyphen, so it is meant for number texts and not for prose.
std::string typeset(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-') {
      out += kMinus;
    } else {
      out += c;
    }
  }
  return out;
}

// "−3/2": the fraction in lowest terms.
std::string number_text(const mpq_class& value) { return typeset(fraction_text(value)); }

// "x4": decision variables, then the slacks, as the tableaux name them.
std::string variable_name(int var) { return "x" + std::to_string(var); }

// "−7/5 = −1,4", "1/3 ≈ 0,3333333333", "18": the exact value and its decimal.
std::string exact_and_decimal(const mpq_class& value) { return typeset(exact_value_hint(value)); }

// The end's value, or "−∞" / "+∞" where there is none.
std::string end_text(const TRangeEnd& end, bool low) {
  if (!end.finite) return low ? kMinus + "∞" : "+∞";
  return exact_and_decimal(end.value);
}

// An infinite end has no z to show, so it gets a dash.
std::string end_z_text(const TRangeEnd& end) {
  return end.finite ? exact_and_decimal(end.z) : std::string("—");
}

std::string end_var_text(const TRangeEnd& end) {
  return end.finite ? variable_name(end.var) : std::string(kUnlimited);
}

// "от 3 до 18", "от −∞ до 18": the range in exact fractions.
std::string range_text(const TRangeEnd& low, const TRangeEnd& high) {
  const std::string from = low.finite ? number_text(low.value) : kMinus + "∞";
  const std::string to = high.finite ? number_text(high.value) : "+∞";
  return "от " + from + " до " + to;
}

// "x1 = 2/5 = 0,4, x2 = 3, …": every variable's value.
std::string values_text(const std::vector<mpq_class>& values) {
  std::string text;
  // Entry 0 is skipped, since the index is the variable's number; a vector with nothing past it
  // gives an empty text.
  for (int v = 1; v < static_cast<int>(values.size()); ++v) {
    if (!text.empty()) text += ", ";
    text += variable_name(v) + " = " + exact_and_decimal(values[v]);
  }
  return text;
}

// Appends to what text already holds. Cells go in as they are, so a tab or line break in one would
// break the columns.
void append_table(const TSensitivityTable& table, std::string& text) {
  text += table.title + "\n";
  const auto append_row = [&text](const std::vector<std::string>& row) {
    for (size_t k = 0; k < row.size(); ++k) text += (k == 0 ? "" : "\t") + row[k];
    text += "\n";
  };
  append_row(table.header);
  for (const std::vector<std::string>& row : table.cells) append_row(row);
}

// The answer for a number moved out of its range: the end passed and the variable there.
std::string out_of_range_text(const std::string& name, const mpq_class& value, const TRangeEnd& low,
                              const TRangeEnd& high, int passed, const char* changes) {
  // A negative passed means the low end, otherwise the high one. That end must be finite, as its
  // value and var are read without a test: b1 = 20 against 3 to 18 with passed 1 gives "b1 > 18"
  // and the high end's variable.
  const TRangeEnd& end = passed < 0 ? low : high;
  return name + " = " + number_text(value) + ": вне диапазона " + range_text(low, high) + ". При " +
         name + (passed < 0 ? " < " : " > ") + number_text(end.value) + " " + changes + " " +
         variable_name(end.var) +
         ": базис меняется, новые z и значения даст только решение заново.";
}

}  // namespace

TSensitivityTable rhs_table(const TExactProblem& p, const TSensitivity& s) {
  TSensitivityTable table;
  table.title = "Правые части b: диапазоны, в которых итоговый базис остаётся оптимальным";
  table.header = {"Строка",     "b",          "Двойственная оценка", "b от",           "b до",
                  "z при b от", "z при b до", "Уходит при b от",     "Уходит при b до"};
  for (const TRhsRange& r : s.rows) {
    // Rows count from 1 and p.equality from 0, so row 3 reads entry 2. Equality is tested first,
    // which leaves greater_equal to tell the two inequalities apart.
    const char* sign = p.equality[r.row - 1] ? "=" : r.greater_equal ? "≥" : "≤";
    // The nine cells follow the order of the header's nine titles; a column added to one needs its
    // place in the other.
    table.cells.push_back({std::to_string(r.row) + " (" + sign + ")", exact_and_decimal(r.b),
                           exact_and_decimal(r.dual), end_text(r.low, true),
                           end_text(r.high, false), end_z_text(r.low), end_z_text(r.high),
                           end_var_text(r.low), end_var_text(r.high)});
  }
  return table;
}

TSensitivityTable cost_table(const TSensitivity& s) {
  TSensitivityTable table;
  table.title =
      "Коэффициенты целевой функции c: диапазоны, в которых итоговый базис остаётся оптимальным";
  table.header = {"Переменная", "c",          "Приведённая стоимость", "c от",           "c до",
                  "z при c от", "z при c до", "Входит при c от",       "Входит при c до"};
  for (const TCostRange& c : s.costs) {
    // A basic variable's reduced cost is 0, so words stand in its cell instead of a number.
    table.cells.push_back({variable_name(c.var), exact_and_decimal(c.c),
                           c.basic ? std::string("в базисе") : exact_and_decimal(c.reduced_cost),
                           end_text(c.low, true), end_text(c.high, false), end_z_text(c.low),
                           end_z_text(c.high), end_var_text(c.low), end_var_text(c.high)});
  }
  return table;
}

std::vector<std::string> sensitivity_notes(const TSensitivity& s) {
  std::vector<std::string> notes = {
      "Пока число остаётся в своём диапазоне (концы включительно), итоговый базис остаётся "
      "оптимальным: z и значения переменных меняются линейно, без нового решения. За концом "
      "диапазона указанная переменная уходит из базиса (для b) или входит в него (для c), и "
      "базис меняется."};
  if (s.degenerate) {
    notes.push_back(
        "Оптимум вырожден (базисная переменная равна 0 или приведённая стоимость небазисной "
        "равна 0): диапазоны относятся к итоговому базису, другой оптимальный базис может дать "
        "другие диапазоны.");
  }
  return notes;
}

std::string sensitivity_plain_text(TSolveSteps& steps) {
  const std::optional<TSensitivity> s = sensitivity_of(steps);
  if (!s) return "";
  std::string text = std::string(kSensitivityTitle) + "\n";
  // The problem comes from the same steps as the ranges, which keeps row numbers and signs in
  // agreement.
  append_table(rhs_table(steps.exact_problem(), *s), text);
  append_table(cost_table(*s), text);
  for (const std::string& note : sensitivity_notes(*s)) text += note + "\n";
  return text;
}

std::string rhs_name(int row) { return "b" + std::to_string(row); }

std::string cost_name(int var) { return "c" + std::to_string(var); }

std::string what_if_rhs_text(const TStepTableau& t, const TSensitivity& s, int row,
                             const mpq_class& value) {
  // The caller keeps row between 1 and the size of s.rows, whose entries must be in row order: b2
  // takes its range from s.rows[1].
  const TRhsRange& range = s.rows[row - 1];
  const TWhatIf w = what_if_rhs(t, s, row, value);
  const std::string name = rhs_name(row);
  if (!w.in_range) {
    return out_of_range_text(name, value, range.low, range.high, w.passed, "из базиса уходит");
  }
  return name + " = " + number_text(value) + ": в диапазоне " + range_text(range.low, range.high) +
         ", базис тот же. z = " + exact_and_decimal(w.z) + "; " + values_text(w.values) + ".";
}

std::string what_if_cost_text(const TStepTableau& t, const TSensitivity& s, int var,
                              const mpq_class& value) {
  const TCostRange& range = s.costs[var - 1];
  const TWhatIf w = what_if_cost(t, s, var, value);
  const std::string name = cost_name(var);
  if (!w.in_range) {
    return out_of_range_text(name, value, range.low, range.high, w.passed, "в базис входит");
  }
  // Inside the range a cost changes z alone: with x1 = 2/5, raising c1 by 5 adds 2 to z and moves
  // no variable.
  return name + " = " + number_text(value) + ": в диапазоне " + range_text(range.low, range.high) +
         ", базис и значения те же. z = " + exact_and_decimal(w.z) + "; " + values_text(w.values) +
         ".";
}
