/*
 * Turns a recorded simplex solve in exact rationals into Russian text for display or export. A
 * pass heading is joined from fragments, each built by a helper that returns an empty string when
 * it has nothing to say, and join drops the empty ones. These helpers read the tableau as it stood
 * before the pivot, while values reached after it come from the pass record. The summary takes the
 * final tableau and, for an infeasible or unbounded problem, the certificate. steps_plain_text
 * puts problem, passes, summary and sensitivity ranges in that order and changes the typographic
 * minus to ASCII only at the end.
 */
#include "steps/steps_text.h"

#include <algorithm>

#include "engine/exact_results.h"
#include "steps/sensitivity_text.h"

namespace {

// A string and not a char, because U+2212 takes several bytes in UTF-8.
const std::string kMinus = "\u2212";
const std::string kSeparator = " · ";

// Works byte by byte, which is sound in UTF-8 because an ASCII '-' never occurs inside a
// multi-byte character. Every hyphen is replaced, so pass number texts here, not prose.
std::string typeset_minus(std::string text) {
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

// "−17/6 ≈ −2,833333333", "−13": the exact value and its decimal.
std::string value_and_decimal(const mpq_class& value) {
  return typeset_minus(exact_value_hint(value));
}

// A separator goes in only between non-empty parts: {"", "a", "", "b"} with "; " gives "a; b". Do
// not use it where an empty part has to keep its position.
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// 1 проход, 2 прохода, 5 проходов, 21 проход.
std::string passes_text(long count) {
  const long last_two = count % 100;
  const long last = count % 10;
  const char* word = "проходов";
  // Numbers ending in 11 to 14 keep the plural whatever their last digit: 12 gives "проходов", but
  // 22 gives "прохода"; 111 gives "проходов", but 101 gives "проход".
  if (last_two < 11 || last_two > 14) {
    if (last == 1) word = "проход";
    if (last >= 2 && last <= 4) word = "прохода";
  }
  return std::to_string(count) + " " + word;
}

// The order of the tests matters. Restarts and the rebuilding of the loop's basis are named first,
// whatever phase they carry; a pass that ends the solve is then judged by its first_phase flag,
// and only a real pivot is judged by its kind.
std::string phase_name(const TPass& pass) {
  if (pass.end == TPassEnd::restart || pass.kind == TStepKind::loop_basis_in) {
    return "точный метод";
  }
  if (pass.end == TPassEnd::infeasible && !pass.first_phase) return "равенства";
  if (pass.end != TPassEnd::pivot) return pass.first_phase ? "первая фаза" : "вторая фаза";
  switch (pass.kind) {
    case TStepKind::equality_slack_out:
      return "равенства";
    case TStepKind::auxiliary_in:
    case TStepKind::first_phase:
    case TStepKind::auxiliary_out:
      return "первая фаза";
    case TStepKind::second_phase:
    case TStepKind::exact_restart:
    case TStepKind::loop_basis_in:
      break;
  }
  return "вторая фаза";
}

std::string values_after(const TPass& pass, const TStepTableau& before) {
  // True for a pass that ends the solve. Such a pass makes no pivot, so its z is stated as the
  // current value and not as the value after the pass.
  const bool last = pass.end != TPassEnd::pivot && pass.end != TPassEnd::restart;
  // A restart has no values of its own; an infeasible problem has no z worth stating.
  if (pass.end == TPassEnd::restart || pass.end == TPassEnd::infeasible) return "";
  // A pivot's resulting values can be unknown, and then the heading leaves them out altogether.
  if (!last && !pass.after_known) return "";
  std::string text = (last ? "z = " : "z после прохода = ") + number_text(pass.z_after);
  // x0 is reported while it is still in play. After the pivot that ends the first phase it has
  // left the basis, so only z is given. A first-phase pass with z −3 and x0 1/2 gives "z после
  // прохода = −3, x0 = 1/2".
  if (pass.first_phase && (last || !pass.ends_first_phase)) {
    text += ", " + variable_name(before, before.x0()) + " = " + number_text(pass.x0_after);
  }
  return text;
}

// Needs only the dimensions from the tableau, for the names; the pivot element and the row come
// from the pass.
std::string pivot_text(const TPass& pass, const TStepTableau& before) {
  std::string text = "вводим " + variable_name(before, pass.entering_var) + ", выводим " +
                     variable_name(before, pass.leaving_var) + " (строка " +
                     std::to_string(pass.leaving_row) + "), ведущий элемент " +
                     number_text(pass.pivot_element);
  // Tested before the kind, since a zero element has to be explained first: dividing the row by it
  // is impossible, so this pass has no exact tableau after it.
  if (sgn(pass.pivot_element) == 0) {
    return text +
           ": в точной арифметике он равен 0, цикл с плавающей точкой принял за него "
           "ошибку округления";
  }
  switch (pass.kind) {
    case TStepKind::equality_slack_out:
      return text + ": дополнительная переменная равенства уходит из базиса";
    case TStepKind::auxiliary_in:
      return text + ": начало первой фазы, x0 входит в строку с самой отрицательной правой частью";
    case TStepKind::auxiliary_out:
      return text + ": x0 = 0 уходит из базиса, конец первой фазы";
    case TStepKind::loop_basis_in:
      return text + ": базис, найденный в плавающей точке, восстанавливается точно";
    // An ordinary first-phase pivot may happen to drive x0 out, which ends the phase without a
    // separate auxiliary_out pass; the flag tells the two cases apart.
    case TStepKind::first_phase:
      return pass.ends_first_phase ? text + ": x0 ушла из базиса, конец первой фазы" : text;
    case TStepKind::second_phase:
    case TStepKind::exact_restart:
      break;
  }
  return text;
}

// For an infeasible end the right-hand side is read from the tableau, so `t` has to be the one in
// which the pass stopped, not just any tableau of the same size.
std::string outcome_text(const TPass& pass, const TStepTableau& t) {
  switch (pass.end) {
    case TPassEnd::pivot:
      return pivot_text(pass, t);
    case TPassEnd::restart:
      return "точный метод начинает заново с исходной таблицы";
    case TPassEnd::optimum:
      return "оптимум";
    case TPassEnd::unbounded:
      // Zero means that no entering column was recorded, so there is no variable to name.
      if (pass.entering_var == 0) return "минимума нет";
      return "ни одна строка не ограничивает " + variable_name(t, pass.entering_var) +
             ": минимума нет";
    case TPassEnd::infeasible:
      // The most specific evidence comes first: x0 still positive at the first phase's minimum,
      // then a single contradictory row such as "0 = 3", and last the bare statement.
      if (pass.leaving_var == t.x0()) {
        return "x0 = " + number_text(pass.x0_after) + " > 0: допустимых решений нет";
      }
      if (pass.leaving_row != 0) {
        return "строка " + std::to_string(pass.leaving_row) +
               " читается 0 = " + number_text(t.at(pass.leaving_row, t.b_col())) +
               ": допустимых решений нет";
      }
      return "допустимых решений нет";
  }
  return "";
}

std::string rule_text(const TPass& pass, const TStepTableau& before) {
  if (pass.end != TPassEnd::pivot) return "";
  std::vector<std::string> rules;
  if (!pass.tied_lower_slots.empty()) {
    std::vector<std::string> names;
    // The entries are used as variable numbers here, despite the field's name. The entering
    // variable is added last, so a tie of x2 with the chosen x4 reads "равные оценки у x2, x4".
    for (int v : pass.tied_lower_slots) names.push_back(variable_name(before, v));
    names.push_back(variable_name(before, pass.entering_var));
    rules.push_back("равные оценки у " + join(names, ", ") +
                    ": выбран столбец, стоящий дальше в списке");
  }
  if (pass.lexicographic) {
    rules.push_back(
        "вырожденный шаг: из строк с нулевым отношением выбрана лексикографически "
        "меньшая");
  }
  return join(rules, "; ");
}

// What the rules would enter instead of the pass's variable, "" when the same.
std::string rule_entering_words(const TPass& pass, const TStepTableau& before) {
  // A rule variable of 0 means that the exact costs offer nothing to enter, which is different
  // from the empty result for agreement with the pass.
  const int entering = pass.entering_var;
  const int rule_var = pass.rule_entering_var;
  if (rule_var == 0) return "ни одна оценка не отрицательна";
  if (rule_var == entering) return "";
  // The costs are compared in the row being minimised at that moment: the phase row during the
  // first phase, the z row afterwards. Comparing in the other row could report a tie that the rule
  // never saw.
  const int row = before.cost_row();
  const std::string entered = "оно ввело бы " + variable_name(before, rule_var);
  // The comparison is between exact rationals, so equality is a true tie and not one within a
  // tolerance. With −3 under both variables the text says that the costs are equal before naming
  // the rule's choice.
  if (before.at(row, rule_var) != before.at(row, entering)) return entered;
  return "оценки " + variable_name(before, entering) + " и " + variable_name(before, rule_var) +
         " равны, и " + entered;
}

// What the ratio test would take out instead of the pass's row, "" when the same.
std::string rule_leaving_words(const TPass& pass, const TStepTableau& before) {
  // Tableau columns are numbered by variable, so the entering variable is used directly as the
  // column, without going through its slot.
  const int col = pass.entering_var;
  const int row = pass.leaving_row;
  const int rule_row = pass.rule_leaving_row;
  if (rule_row == 0) return "ни одна строка не ограничивает " + variable_name(before, col);
  if (rule_row == row) return "";
  // Names the variable basic in the rule's row before the pivot, which is the one that would have
  // left.
  const std::string left = "оно вывело бы " + variable_name(before, before.basis[rule_row]) +
                           " (строка " + std::to_string(rule_row) + ")";
  const int b = before.b_col();
  // The sign tests come first on purpose. They keep a zero element out of the division and leave
  // out rows the ratio test would not admit. The rule's own row is taken to have a non-zero entry
  // in this column. With b 6 and 9 over elements 2 and 3 both ratios are 3, a tie.
  const bool tie =
      sgn(before.at(row, col)) > 0 && sgn(before.at(row, b)) >= 0 &&
      before.at(row, b) / before.at(row, col) == before.at(rule_row, b) / before.at(rule_row, col);
  if (!tie) return left;
  return "отношения строк " + std::to_string(std::min(row, rule_row)) + " и " +
         std::to_string(std::max(row, rule_row)) + " равны, и " + left;
}

// Where the floating-point loop's pivot is not the one the rules choose in exact arithmetic:
// "цикл с плавающей точкой отошёл от правила: в точной арифметике оценки x2 и x3 равны, и
// оно ввело бы x3". Empty for a pivot that keeps to them.
std::string off_rule_text(const TPass& pass, const TStepTableau& before) {
  if (!pass.off_rule) return "";
  // The loop may differ in the column, in the row or in both; join leaves no stray "; " when only
  // one of them differs.
  return "цикл с плавающей точкой отошёл от правила: в точной арифметике " +
         join({rule_entering_words(pass, before), rule_leaving_words(pass, before)}, "; ");
}

// A basic variable below 0 where the basis should be feasible: "в точной арифметике
// x5 = −1/3 < 0: базис недопустим из-за округления".
std::string negative_level_text(const TPass& pass, const TStepTableau& before) {
  if (pass.negative_row == 0) return "";
  return "в точной арифметике " + variable_name(before, before.basis[pass.negative_row]) + " = " +
         number_text(before.at(pass.negative_row, before.b_col())) +
         " < 0: базис недопустим из-за округления";
}

// "−7/5·8 − 1/5·9": the sum of the products, each after the first with its own sign.
std::string sum_of_products(const std::vector<std::pair<mpq_class, mpq_class>>& terms) {
  std::string text;
  for (const auto& [factor, value] : terms) {
    // A negative second factor is put in brackets so that two signs never meet: 2 and −8 give
    // "2·(−8)".
    const std::string value_text =
        sgn(value) < 0 ? "(" + number_text(value) + ")" : number_text(value);
    if (text.empty()) {
      text = number_text(factor) + "·" + value_text;
    } else {
      text += (sgn(factor) < 0 ? " − " : " + ") + number_text(abs(factor)) + "·" + value_text;
    }
  }
  return text.empty() ? "0" : text;
}

// The linear form "2·x1 − x2" of the coefficients, "0" when they all are.
std::string linear_form(const TStepTableau& t, const std::vector<mpq_class>& coefficients) {
  std::string text;
  for (size_t j = 0; j < coefficients.size(); ++j) {
    const mpq_class& a = coefficients[j];
    const std::string name = variable_name(t, static_cast<int>(j) + 1);
    const std::string term = (abs(a) == 1 ? "" : number_text(abs(a)) + "·") + name;
    if (text.empty()) {
      text = (sgn(a) < 0 ? kMinus : "") + term;
    } else {
      text += (sgn(a) < 0 ? " − " : " + ") + term;
    }
  }
  return text.empty() ? "0" : text;
}

std::string row_description(const TSolveSteps& steps, int i) {
  const TExactProblem& p = steps.exact_problem();
  const bool typed_greater = steps.greater_equal(i);
  const char* sign = p.equality[i - 1] ? "=" : typed_greater ? "≥" : "≤";
  // The temporary mpq_class gives GMP's lazy negation a concrete type for the conditional. A row
  // typed as ≥ 5 is stored with b = −5, and negating it again prints the 5 the user entered. The
  // argument `i` counts from 1, the problem's arrays from 0.
  const mpq_class b = typed_greater ? mpq_class(-p.stored_b(i - 1)) : p.stored_b(i - 1);
  return "строка " + std::to_string(i) + " (" + sign + " " + number_text(b) + ")";
}

void optimum_lines(TSolveSteps& steps, const TStepTableau& t, std::vector<std::string>& lines) {
  const int m = t.rows;
  const int n = t.vars;
  lines.push_back("Итог: оптимум, z = " + value_and_decimal(t.z()));
  lines.push_back("Значения переменных:");
  // Goes over decision variables and slacks together; a non-basic one is listed as 0. x0 is
  // outside this range.
  for (int v = 1; v <= n + m; ++v) {
    lines.push_back(variable_name(t, v) + " = " + value_and_decimal(t.value(v)));
  }
  lines.push_back("Двойственные оценки (теневые цены) ограничений:");
  std::vector<std::pair<mpq_class, mpq_class>> terms;
  for (int i = 1; i <= m; ++i) {
    // z falls by the objective row's entry under the slack per unit of b as stored; a ">="
    // row is stored negated, so its b as typed moves the other way.
    mpq_class dual = -t.at(t.z_row(), n + i);
    // For "minimise −x1, x1 ≤ 4" the z row ends with 1 under the slack, so the dual is −1 and z =
    // −1·4 = −4.
    mpq_class b = steps.exact_problem().stored_b(i - 1);
    // Both signs are flipped together, so the product and the sum below stay equal to z. For
    // "minimise x1, x1 ≥ 4" the stored pair is −1 and −4; the printed pair is 1 and 4, and z is 4
    // either way.
    if (steps.greater_equal(i)) {
      dual = -dual;
      b = -b;
    }
    lines.push_back(row_description(steps, i) + ": " + number_text(dual));
    terms.emplace_back(dual, b);
  }
  lines.push_back(
      "Двойственная оценка показывает, на сколько изменится z, если b ограничения увеличить на "
      "единицу (пока итоговый базис остаётся оптимальным).");
  // The left side is summed from the duals and the typed right-hand sides, the right side is read
  // from the tableau; at an optimum they agree exactly.
  lines.push_back("z = " + sum_of_products(terms) + " = " + number_text(t.z()));
  lines.push_back("Приведённые стоимости небазисных переменных:");
  std::vector<int> zero_costs;
  // Slot 0 is unused and slot n+1 belongs to x0, so exactly slots 1..n are copied. Pivots shuffle
  // the slots, hence the sort back into variable order.
  std::vector<int> non_basic(t.free_vars.begin() + 1, t.free_vars.begin() + n + 1);
  std::sort(non_basic.begin(), non_basic.end());
  for (int v : non_basic) {
    const mpq_class& cost = t.at(t.z_row(), v);
    lines.push_back(variable_name(t, v) + ": " + number_text(cost));
    // The slack of an equality row is fixed at 0 and cannot enter, so its zero cost says nothing
    // about another optimum and is not collected.
    if (sgn(cost) == 0 && may_enter(steps.exact_problem(), v)) zero_costs.push_back(v);
  }
  // The wording stays at "may": at a degenerate vertex the zero-cost variable can enter at level
  // 0, which changes the basis but not the point.
  if (zero_costs.size() == 1) {
    lines.push_back("Приведённая стоимость небазисной переменной " +
                    variable_name(t, zero_costs.front()) +
                    " равна 0: её ввод в базис не меняет z, оптимум может быть не единственным.");
  } else if (!zero_costs.empty()) {
    std::vector<std::string> names;
    for (int v : zero_costs) names.push_back(variable_name(t, v));
    lines.push_back("Приведённые стоимости небазисных переменных " + join(names, ", ") +
                    " равны 0: ввод любой из них в базис не меняет z, оптимум может быть не "
                    "единственным.");
  }
}

// The certificate's vector as integers without a common factor: only its direction matters.
std::vector<mpq_class> primitive(std::vector<mpq_class> v) {
  // Multiplies by the LCM of the denominators over the GCD of the numerators. For 2/3 and 4/5
  // these are 15 and 2, so the factor 15/2 gives 5 and 6. The factor is positive, so no sign
  // changes; multipliers of "≤" rows stay non-negative and a ray keeps its direction.
  mpz_class denominators = 1;
  // Starting from 0 makes the first GCD the absolute value of the first numerator, since gcd(0, a)
  // = |a|.
  mpz_class numerators = 0;
  for (const mpq_class& q : v) {
    mpz_lcm(denominators.get_mpz_t(), denominators.get_mpz_t(), q.get_den_mpz_t());
    mpz_gcd(numerators.get_mpz_t(), numerators.get_mpz_t(), q.get_num_mpz_t());
  }
  // Holds for an empty or all-zero vector, where the factor below would have a zero denominator.
  if (sgn(numerators) == 0) return v;
  mpq_class factor(denominators, numerators);
  // The two-argument constructor does not reduce the fraction, and GMP's rational arithmetic
  // expects canonical operands.
  factor.canonicalize();
  for (mpq_class& q : v) q *= factor;
  return v;
}

// The tableau supplies only variable names; the proof itself is recomputed from the stored rows
// and the certificate.
void infeasible_lines(const TSolveSteps& steps, const TStepTableau& t,
                      std::vector<std::string>& lines) {
  const TExactProblem& p = steps.exact_problem();
  const int m = p.rows;
  const int n = p.vars;
  lines.push_back("Итог: допустимых решений нет");
  // The certificate's multipliers are those of the integral rows, each the stored row times
  // its factor.
  std::vector<mpq_class> u(m);
  for (int i = 0; i < m; ++i) u[i] = steps.certificate().y.at(i) * p.row_factor[i];
  // Scaled before the sums are formed, so the printed combination follows from the printed
  // multipliers and a reader can check it by hand.
  u = primitive(u);
  lines.push_back("Множители строк, каждая записана как «≤» (строка «≥» со сменой знаков):");
  std::vector<mpq_class> combined(n, 0);
  mpq_class rhs = 0;
  for (int i = 0; i < m; ++i) {
    lines.push_back("строка " + std::to_string(i + 1) + ": " + number_text(u[i]));
    // Example: x1 ≤ 1 and x1 ≥ 3, the latter stored as −x1 ≤ −3, with multipliers 1 and 1 leave
    // coefficient 0 for x1 and the right side 1 − 3 = −2, a contradiction.
    for (int j = 0; j < n; ++j) combined[j] += u[i] * p.stored_a(i, j);
    rhs += u[i] * p.stored_b(i);
  }
  lines.push_back("Сумма строк с этими множителями: " + linear_form(t, combined) + " ≤ " +
                  number_text(rhs));
  lines.push_back(
      "Множители строк «≤» неотрицательны (у строк «=» знак любой), так что сумма следует из "
      "ограничений; но при x ≥ 0 "
      "её левая часть не меньше 0, а правая отрицательна: ни одна точка не удовлетворяет всем "
      "ограничениям.");
}

void unbounded_lines(const TSolveSteps& steps, const TStepTableau& t,
                     std::vector<std::string>& lines) {
  const TExactProblem& p = steps.exact_problem();
  const int n = p.vars;
  const TCertificate& c = steps.certificate();
  lines.push_back("Итог: минимума нет");
  std::vector<mpq_class> ray(n);
  for (int j = 0; j < n; ++j) ray[j] = c.ray.at(j);
  // Only the ray may be rescaled. The point x is a particular feasible solution and is printed as
  // it is.
  ray = primitive(ray);
  mpq_class slope = 0;
  std::vector<std::string> point;
  std::vector<std::string> direction;
  for (int j = 0; j < n; ++j) {
    point.push_back(variable_name(t, j + 1) + " = " + number_text(c.x.at(j)));
    direction.push_back(variable_name(t, j + 1) + " = " + number_text(ray[j]));
    // Uses the scaled ray, so the slope matches the direction shown: the ray (1/2, 1) becomes (1,
    // 2), and with costs −1 and 0 z changes by −1 per unit of t.
    slope += p.stored_c(j) * ray[j];
  }
  lines.push_back("Допустимая точка x: " + join(point, ", "));
  lines.push_back("Луч r: " + join(direction, ", "));
  lines.push_back("Точки x + t·r допустимы при всех t ≥ 0, а z меняется на c·r = " +
                  number_text(slope) + " на единицу t: z убывает без предела.");
}

// "2·x1 − x2 + x3", "0" when every coefficient is 0, with the names of a problem of `rows`
// constraints and `vars` variables.
std::string typed_form(const std::vector<mpq_class>& coefficients, int rows, int vars) {
  std::string text;
  for (size_t j = 0; j < coefficients.size(); ++j) {
    const mpq_class& a = coefficients[j];
    // Skipped terms leave `text` empty, so the first non-zero term still gets its sign attached
    // without spaces. Coefficients 0, −1, 2 give "−x2 + 2·x3".
    if (sgn(a) == 0) continue;
    const std::string name = variable_name(static_cast<int>(j) + 1, rows, vars);
    const std::string term = (abs(a) == 1 ? "" : number_text(abs(a)) + "·") + name;
    if (text.empty()) {
      text = (sgn(a) < 0 ? kMinus : "") + term;
    } else {
      text += (sgn(a) < 0 ? " − " : " + ") + term;
    }
  }
  return text.empty() ? "0" : text;
}

void append_tableau(const TStepTableau& t, std::string& text) {
  const TTableauTexts texts = tableau_texts(t);
  // join would drop an empty heading and shift the columns; this works because each heading is
  // "Базис", "b" or a variable name.
  text += join(texts.header, "\t") + "\n";
  for (const std::vector<std::string>& row : texts.cells) {
    std::string line;
    // Joined by hand, unlike the header, so that each cell keeps its tab position whatever its
    // text.
    for (size_t k = 0; k < row.size(); ++k) line += (k == 0 ? "" : "\t") + row[k];
    text += line + "\n";
  }
}

}  // namespace

std::string number_text(const mpq_class& value) { return typeset_minus(fraction_text(value)); }

std::string variable_name(const TStepTableau& t, int var) {
  return variable_name(var, t.rows, t.vars);
}

// Slacks continue the numbering of the decision variables. With 2 rows and 3 variables x4 and x5
// are slacks, 6 is the right-hand side column and not a variable, and 7 is x0.
std::string variable_name(int var, int rows, int vars) {
  return var == vars + rows + 2 ? "x0" : "x" + std::to_string(var);
}

// Serves passes that have no tableau to show, which is why it takes the dimensions instead of one
// and gives neither z nor the rule's reasons.
std::string recorded_pass_heading(const TPass& pass, int rows, int vars) {
  std::string what = "точный метод начинает заново с исходной таблицы";
  if (pass.end == TPassEnd::pivot) {
    what = "вводим " + variable_name(pass.entering_var, rows, vars) + " в строку " +
           std::to_string(pass.leaving_row) +
           " · таблица не воспроизводится: цикл с плавающей точкой раньше сделал шаг на "
           "элементе, который в точной арифметике равен 0";
  }
  return join({"Проход " + std::to_string(pass.number), phase_name(pass), what}, kSeparator);
}

std::string pass_heading(const TPass& pass, const TStepTableau& before, bool from_final_basis) {
  std::vector<std::string> parts = {"Проход " + std::to_string(pass.number),
                                    phase_name(pass),
                                    values_after(pass, before),
                                    outcome_text(pass, before),
                                    rule_text(pass, before),
                                    off_rule_text(pass, before),
                                    negative_level_text(pass, before)};
  // Rebuilding the loop's basis is left out because phase_name and pivot_text already say that it
  // is exact work.
  if (pass.exact && pass.end == TPassEnd::pivot && pass.kind != TStepKind::loop_basis_in) {
    parts.push_back("шаг точного метода");
  }
  if (from_final_basis) parts.push_back("таблица вычислена по итоговому базису");
  return join(parts, kSeparator);
}

TTableauTexts tableau_texts(const TStepTableau& t) {
  TTableauTexts texts;
  const int n = t.vars;
  const int m = t.rows;
  // `columns` and `rows` keep tableau indices, while the header and each line of cells start with
  // one extra label, so cell k+1 belongs to columns[k]. With 2 rows and 3 variables in the first
  // phase the columns are 1..5, 7, 6: x0 goes before b although its index is higher.
  for (int v = 1; v <= n + m; ++v) texts.columns.push_back(v);
  if (t.first_phase) texts.columns.push_back(t.x0());
  texts.columns.push_back(t.b_col());
  // Runs to m+1 to take in the z row; the phase row follows only while it is in use, as it holds
  // zeros otherwise.
  for (int r = 1; r <= m + 1; ++r) texts.rows.push_back(r);
  if (t.first_phase) texts.rows.push_back(t.phase_row());

  texts.header.push_back("Базис");
  for (int col : texts.columns)
    texts.header.push_back(col == t.b_col() ? "b" : variable_name(t, col));
  for (int row : texts.rows) {
    std::vector<std::string> cells;
    if (row <= m) {
      cells.push_back(variable_name(t, t.basis[row]));
    } else {
      cells.push_back(row == t.z_row() ? "z" : "w");
    }
    for (int col : texts.columns) cells.push_back(number_text(t.at(row, col)));
    texts.cells.push_back(std::move(cells));
  }
  return texts;
}

std::vector<TStepsItem> steps_items(const TSolveSteps& steps) {
  const long passes = steps.pass_count();
  std::vector<TStepsItem> items;
  // A pass index of 0 or more stands for a tableau, and −1 for a line of text alone. When the
  // solve is too large to show whole, 5 passes give pass 0, a line saying that 3 are left out, and
  // pass 4; 2 passes need no such line.
  if (steps.shows_every_pass()) {
    for (long k = 0; k < passes; ++k) items.push_back({k, ""});
    return items;
  }
  items.push_back({0, ""});
  if (passes > 2) {
    items.push_back({-1, "… ещё " + passes_text(passes - 2) +
                             " между первой и последней таблицами: целиком ход решения "
                             "показывается до " +
                             std::to_string(kMaxDimensionShownWhole) + " строк и " +
                             std::to_string(kMaxDimensionShownWhole) + " переменных и до " +
                             std::to_string(kMaxPassesShownWhole) + " проходов"});
  }
  if (passes > 1) items.push_back({passes - 1, ""});
  return items;
}

std::vector<std::string> problem_lines(const TSolveSteps& steps) {
  const TExactProblem& p = steps.exact_problem();
  const int m = p.rows;
  const int n = p.vars;
  std::vector<std::string> lines = {"Задача:"};
  std::vector<mpq_class> c(n);
  for (int j = 0; j < n; ++j) {
    c[j] = p.stored_c(j);
    // Reduced to lowest terms because typed_form compares the coefficient with 1 and prints it.
    c[j].canonicalize();
  }
  lines.push_back("z = " + typed_form(c, m, n) + " → min");
  std::vector<std::string> slacks;
  for (int i = 1; i <= m; ++i) {
    // As typed: a ">=" row is stored negated.
    const bool greater = steps.greater_equal(i);
    std::vector<mpq_class> a(n);
    for (int j = 0; j < n; ++j)
      a[j] = greater ? mpq_class(-p.stored_a(i - 1, j)) : p.stored_a(i - 1, j);
    const mpq_class b = greater ? mpq_class(-p.stored_b(i - 1)) : p.stored_b(i - 1);
    const char* sign = p.equality[i - 1] ? "=" : greater ? "≥" : "≤";
    lines.push_back("строка " + std::to_string(i) + (steps.what_if_row(i) ? " (что если)" : "") +
                    ": " + typed_form(a, m, n) + " " + sign + " " + number_text(b));
    const std::string slack = variable_name(n + i, m, n);
    const std::string row = " строки " + std::to_string(i);
    // The wording follows the row as typed: the slack of "≥" measures the excess over b, that of
    // "≤" the remainder up to it, and that of an equality is always 0.
    slacks.push_back(p.equality[i - 1] ? slack + " — остаток" + row + ", равный 0"
                     : greater         ? slack + " — избыток" + row
                                       : slack + " — остаток" + row);
  }
  std::vector<std::string> names;
  for (int j = 1; j <= n; ++j) names.push_back(variable_name(j, m, n));
  lines.push_back(join(names, ", ") + " ≥ 0");
  lines.push_back("Дополнительные переменные: " + join(slacks, ", ") + ".");
  lines.push_back("В строке z столбец b содержит −z, минус текущее значение z.");
  bool first_phase = false;
  // Reads the recorded passes, which are available even where shown_pass gives nothing, and stops
  // at the first sign of a first phase. The pivot that brings x0 in counts by its kind, whether or
  // not its flag is set.
  for (long k = 0; k < steps.pass_count() && !first_phase; ++k) {
    const TPass pass = steps.recorded_pass(k);
    first_phase = pass.first_phase || pass.kind == TStepKind::auxiliary_in;
  }
  if (first_phase) {
    lines.push_back(
        "В первой фазе x0 — вспомогательная переменная, а строка w — её цель w = x0 → min, "
        "с −w в столбце b.");
  }
  return lines;
}

std::vector<std::string> summary_lines(TSolveSteps& steps) {
  std::vector<std::string> lines;
  const TStepTableau* t = steps.final_tableau();
  // Without a final tableau no outcome is described, even if one is known, since the branches
  // below need its cells or its names.
  if (t == nullptr) {
    lines.push_back("Итоговую таблицу не удалось вычислить точно.");
    return lines;
  }
  switch (steps.outcome()) {
    case TOutcome::optimum:
      optimum_lines(steps, *t, lines);
      break;
    case TOutcome::infeasible:
      infeasible_lines(steps, *t, lines);
      break;
    case TOutcome::unbounded:
      unbounded_lines(steps, *t, lines);
      break;
    // A pending solve has no result to explain, so the list stays empty.
    case TOutcome::pending:
      break;
  }
  return lines;
}

std::string steps_plain_text(TSolveSteps& steps) {
  std::string text = "Ход решения\n\n";
  for (const std::string& line : problem_lines(steps)) text += line + "\n";
  for (const TStepsItem& item : steps_items(steps)) {
    text += "\n";
    if (item.pass < 0) {
      text += item.line + "\n";
      continue;
    }
    // The heading and the table come from the same result, so the pass is described against
    // exactly the tableau printed below it. If there is none, the pass still gets its recorded
    // heading and the text goes on.
    const auto shown = steps.shown_pass(item.pass);
    if (!shown) {
      text +=
          recorded_pass_heading(steps.recorded_pass(item.pass), steps.rows(), steps.vars()) + "\n";
      continue;
    }
    text += pass_heading(shown->pass, shown->tableau, shown->from_final_basis) + "\n";
    append_tableau(shown->tableau, text);
  }
  text += "\n";
  for (const std::string& line : summary_lines(steps)) text += line + "\n";
  const std::string ranges = sensitivity_plain_text(steps);
  if (!ranges.empty()) text += "\n" + ranges;
  // Done once over the whole text, so it also reaches the minus signs written in the literals,
  // such as the "−z" in the note on column b.
  return ascii_minus(text);
}

std::string ascii_minus(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    // The whole byte sequence has to match, so dashes and Cyrillic letters that share some of its
    // bytes are copied unchanged.
    if (text.compare(k, kMinus.size(), kMinus) == 0) {
      out += '-';
      // The loop's own ++k accounts for the last byte of the sequence.
      k += kMinus.size() - 1;
    } else {
      out += text[k];
    }
  }
  return out;
}
