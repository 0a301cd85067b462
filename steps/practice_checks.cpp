/*
 * Judges a pivot or a claimed end on an exact tableau and works out the move the method itself
 * would make. practice_stage reads the stage off the tableau, and that stage picks both the check
 * to run and the rule to apply. The checks first refuse what would break the method, then compare
 * a legal choice with rule_move, which separates the rules' own pivot from one that is merely
 * allowed. The order is equalities, then the first phase from x0 entering to x0 leaving, then the
 * second phase. Nothing is changed or remembered here: a position goes in, a verdict or a move
 * comes out.
 */
#include "steps/practice_checks.h"

#include <utility>
#include <vector>

#include "steps/pivot_rules.h"
#include "steps/steps_text.h"

namespace {

std::string name(const TStepTableau& t, int v) { return variable_name(t, v); }
std::string num(const mpq_class& q) { return number_text(q); }
std::string row_number(int r) { return std::to_string(r); }

// Leaves the remaining fields at their defaults. The refusals that can predict a negative
// right-hand side fill in negative_row and negative_b themselves.
TVerdict verdict(TVerdictKind kind, std::string text) {
  TVerdict v;
  v.kind = kind;
  v.text = std::move(text);
  return v;
}
TVerdict refused(std::string text) { return verdict(TVerdictKind::refused, std::move(text)); }

// Slots 1..n, and n+1 while the first phase is on.
int slot_count(const TStepTableau& t) { return t.first_phase ? t.vars + 1 : t.vars; }

// Reads whichever row t.cost_row() names, so the same helpers and checks serve w in the first
// phase and z in the second.
const mpq_class& cost_of(const TStepTableau& t, int v) { return t.at(t.cost_row(), v); }
const mpq_class& b_of(const TStepTableau& t, int r) { return t.at(r, t.b_col()); }

// The non-basic variables that may enter, in slot order.
std::vector<int> entering_candidates(const TExactProblem& p, const TStepTableau& t) {
  std::vector<int> vars;
  for (int j = 1; j <= slot_count(t); ++j) {
    const int v = t.free_vars[j];
    // A slot can hold 0, which stands for no variable, so that test comes before may_enter is
    // asked about it.
    if (v != 0 && may_enter(p, v)) vars.push_back(v);
  }
  return vars;
}

bool has_negative_cost(const TExactProblem& p, const TStepTableau& t) {
  for (int v : entering_candidates(p, t)) {
    if (sgn(cost_of(t, v)) < 0) return true;
  }
  return false;
}

// The slack of problem row i has the number vars + i, so with 2 variables number 4 belongs to row
// 2. Within that range, being barred from entering is what marks an equality's slack. x0 lies
// outside the range and does not match.
bool is_equality_slack(const TExactProblem& p, int v) {
  return v > p.vars && v <= p.vars + p.rows && !may_enter(p, v);
}

// An entry of either sign will do: an equality's slack is driven out by any nonzero element, with
// no ratio test. When there is none, the slack stays in the basis, and the row is either redundant
// (b = 0) or contradictory.
bool row_has_entering_entry(const TExactProblem& p, const TStepTableau& t, int r) {
  for (int v : entering_candidates(p, t)) {
    if (sgn(t.at(r, v)) != 0) return true;
  }
  return false;
}

// Rows whose basic variable is an equality row's slack that can still leave.
std::vector<int> pending_equality_rows(const TExactProblem& p, const TStepTableau& t) {
  std::vector<int> rows;
  for (int r = 1; r <= t.rows; ++r) {
    if (is_equality_slack(p, t.basis[r]) && row_has_entering_entry(p, t, r)) rows.push_back(r);
  }
  return rows;
}

bool column_bounded(const TStepTableau& t, int v) {
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, v)) > 0) return true;
  }
  return false;
}

// The first row of the most negative b, or 0 when none is negative.
int most_negative_b_row(const TStepTableau& t) {
  int worst = 0;
  for (int r = 1; r <= t.rows; ++r) {
    // The strict comparison keeps the first row among equals: for b = −2, −5, −5 row 2 replaces
    // row 1, and row 3 does not replace row 2.
    if (sgn(b_of(t, r)) < 0 && (worst == 0 || b_of(t, r) < b_of(t, worst))) worst = r;
  }
  return worst;
}

// The non-basic variable with the largest entry in `row` by magnitude, the first in slot order
// among equals; only those that may enter unless `barred_too`. 0 when every entry is 0.
int largest_entry_var(const TExactProblem& p, const TStepTableau& t, int row, bool barred_too) {
  int best = 0;
  mpq_class best_size = 0;
  for (int j = 1; j <= slot_count(t); ++j) {
    const int v = t.free_vars[j];
    if (v == 0 || (!barred_too && !may_enter(p, v))) continue;
    const mpq_class size = abs(t.at(row, v));
    // Strictly greater, from a starting size of 0, so zero entries are never picked and the first
    // of equal sizes stays: entries −4, 3, 4 in slot order give the variable of the −4.
    if (size > best_size) {
      best = v;
      best_size = size;
    }
  }
  return best;
}

// "9/3", "(9/2)/(3/4)": a fraction in brackets where it is not whole.
std::string operand(const mpq_class& q) { return q.get_den() == 1 ? num(q) : "(" + num(q) + ")"; }
// `a` must not be 0, since the quotient is really computed. For b = 9/2 and a = 3/4 the text is
// "(9/2)/(3/4) = 6"; without the brackets it would read as a chain of divisions.
std::string ratio_text(const mpq_class& b, const mpq_class& a) {
  return operand(b) + "/" + operand(a) + " = " + num(b / a);
}

std::string basic_text(const TStepTableau& t, int v) {
  return name(t, v) + " уже в базисе (строка " + row_number(t.row_of(v)) +
         "): вводят небазисную переменную";
}
// The row named is the equality's number in the problem, v − vars. It need not be the tableau row
// where anything of that variable stands now.
std::string barred_text(const TStepTableau& t, int v) {
  return name(t, v) + " — дополнительная переменная равенства (строка " + row_number(v - t.vars) +
         "): она всегда равна 0 и в базис не входит";
}
std::string zero_element_text(const TStepTableau& t, int v, int row) {
  return "в строке " + row_number(row) + " элемент столбца " + name(t, v) +
         " равен 0: на 0 строку не разделить";
}
// Meant for a row found by contradictory_row. Its basic slack must be 0 and no variable that may
// enter has an entry in it, so the left side vanishes and only b remains.
std::string contradiction_text(const TStepTableau& t, int r) {
  return "строка " + row_number(r) + " (равенство) читается 0 = " + num(b_of(t, r));
}
std::string pending_text(const TStepTableau& t, const std::vector<int>& rows) {
  std::string list;
  for (int r : rows) {
    if (!list.empty()) list += ", ";
    list += name(t, t.basis[r]) + " (строка " + row_number(r) + ")";
  }
  return "сначала из базиса выводят дополнительные переменные равенств: " + list;
}

bool leaves_x0(const TStepTableau& t, int row) { return t.first_phase && t.basis[row] == t.x0(); }

// The verdict on a pivot the method may make: the rules' own, or another.
TVerdict judged_valid(const TPracticePosition& at, int var, int row) {
  const TStepTableau& t = at.tableau;
  // The caller has already established that the pivot is legal, so the rules are consulted only to
  // tell `rule` from `valid` and to name the difference.
  const TMove move = rule_move(at);
  std::string done = pivot_words(t, var, row);
  if (leaves_x0(t, row)) done += ": x0 уходит из базиса, конец первой фазы";
  if (!move.is_claim && move.var == var && move.row == row) {
    return verdict(TVerdictKind::rule, "верно: " + done);
  }
  // This also covers a rule move that is a claim of no minimum, which carries its column in var.
  // That column has no positive entry while the chosen one has, so the two variables differ.
  if (move.var != var) {
    return verdict(TVerdictKind::valid,
                   "допустимо; правило самой отрицательной оценки выбрало бы " + name(t, move.var));
  }
  // Same variable but another row: check_descent has refused every larger ratio, so the two rows
  // tie. The reasons follow the precedence in rule_leaving_row: x0's row first, then the
  // lexicographic rule at level 0, else the upper row.
  std::string reason = "при равных отношениях правило выбирает верхнюю строку";
  if (leaves_x0(t, move.row)) {
    reason = "в первой фазе при равных отношениях выводят x0";
  } else if (move.lexicographic) {
    reason =
        "при нулевых отношениях выводят лексикографически меньшую строку (её элементы в "
        "столбцах базиса, с которого начались вырожденные шаги, делённые на ведущий элемент)";
  }
  return verdict(TVerdictKind::valid, "допустимо; " + reason + ": строка " + row_number(move.row));
}

TVerdict check_equality_pivot(const TPracticePosition& at, int var, int row) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  const std::vector<int> pending = pending_equality_rows(p, t);
  // The stage is also `equalities` when no slack can leave but a contradictory row remains. No
  // pivot is possible then, and the refusal nudges towards claiming that there is no solution.
  if (pending.empty()) {
    return refused(contradiction_text(t, contradictory_row(p, t)) +
                   ": шагов больше нет — что это значит?");
  }
  bool in_pending = false;
  for (int r : pending) in_pending = in_pending || r == row;
  if (!in_pending) return refused(pending_text(t, pending));
  if (t.row_of(var) != 0) return refused(basic_text(t, var));
  if (!may_enter(p, var)) return refused(barred_text(t, var));
  if (sgn(t.at(row, var)) == 0) return refused(zero_element_text(t, var, row));
  const TMove move = rule_move(at);
  if (!move.is_claim && move.var == var && move.row == row) {
    return verdict(TVerdictKind::rule, "верно: " + pivot_words(t, var, row) +
                                           ": дополнительная переменная равенства уходит из "
                                           "базиса");
  }
  // The method takes the equalities in the problem's order and stops at the first contradictory
  // one, even if a later slack could still leave. Pivoting on that later row is legal, though the
  // method would not get to it.
  if (move.is_claim) {
    return verdict(TVerdictKind::valid,
                   "допустимо; но метод остановился бы раньше: " + contradiction_text(t, move.row));
  }
  // The row is compared before the variable, because here the method fixes the row first and then
  // looks for its largest element. In a descent step it is the other way round.
  if (move.row != row) {
    return verdict(TVerdictKind::valid, "допустимо; метод начал бы со строки " +
                                            row_number(move.row) + " (" +
                                            name(t, t.basis[move.row]) + ")");
  }
  return verdict(TVerdictKind::valid,
                 "допустимо; метод взял бы наибольший по модулю элемент "
                 "строки " +
                     row_number(row) + ": " + name(t, move.var));
}

// The pivot that opens the first phase. It must leave no b negative, which holds when x0 enters in
// a row with the most negative b. A less negative row is refused with the value that would go
// wrong.
TVerdict check_x0_entry(const TPracticePosition& at, int var, int row) {
  const TStepTableau& t = at.tableau;
  const int x0 = t.x0();
  if (var != x0) {
    return refused(
        "есть отрицательные b: первая фаза начинается с ввода x0 в строку с самой "
        "отрицательной правой частью");
  }
  const mpq_class& e = t.at(row, x0);
  if (sgn(e) == 0) {
    return refused("в строке " + row_number(row) + " нет x0: b" + row_number(row) + " = " +
                   num(b_of(t, row)) +
                   " ≥ 0, а первая фаза ослабляет только строки с отрицательными b");
  }
  const int s = most_negative_b_row(t);
  if (b_of(t, s) < b_of(t, row)) {
    TVerdict v = refused("");
    v.negative_row = s;
    // The right-hand side row s would have after the pivot. With −1 in the x0 column of both rows,
    // b = −2 in the chosen row and −5 in row s, it is −5 − (−1)(−2)/(−1) = −3, still negative.
    v.negative_b = b_of(t, s) - t.at(s, x0) * b_of(t, row) / e;
    v.text = "в строке " + row_number(s) + " b" + row_number(s) + " = " + num(b_of(t, s)) +
             " меньше, чем b" + row_number(row) + " = " + num(b_of(t, row)) +
             ": после такого шага b" + row_number(s) + " станет " + num(v.negative_b);
    return v;
  }
  // Past the refusal above, b in the chosen row equals the most negative b. Another row than s is
  // therefore a tie, and it is allowed because it makes every b nonnegative just as well.
  if (row == s) {
    return verdict(TVerdictKind::rule,
                   "верно: " + pivot_words(t, var, row) + ": начало первой фазы");
  }
  return verdict(TVerdictKind::valid, "допустимо; метод выбрал бы строку " + row_number(s) +
                                          ", первую с самой отрицательной правой частью");
}

// x0 is basic at level 0 here, so a pivot in its row leaves all right-hand sides as they are. That
// is why any nonzero element will do, negative ones included, and no ratio test is made.
TVerdict check_x0_exit(const TPracticePosition& at, int var, int row) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  const int r0 = t.row_of(t.x0());
  if (row != r0) {
    return refused("x0 = 0 осталась в базисе (строка " + row_number(r0) +
                   "): её выводят, ведущий элемент — любой ненулевой элемент строки " +
                   row_number(r0));
  }
  if (t.row_of(var) != 0) return refused(basic_text(t, var));
  // An equality's slack may take x0's place only when no permitted variable has a nonzero entry in
  // the row. rule_move falls back in the same way, and the two conditions have to stay in step, or
  // the rules' own move could be refused.
  if (!may_enter(p, var) && row_has_entering_entry(p, t, row)) {
    return refused(barred_text(t, var));
  }
  if (sgn(t.at(row, var)) == 0) return refused(zero_element_text(t, var, row));
  const TMove move = rule_move(at);
  // The row has already been matched with x0's, so comparing the variable is enough.
  if (move.var == var) {
    return verdict(TVerdictKind::rule, "верно: " + pivot_words(t, var, row) +
                                           ": x0 = 0 уходит из базиса, конец первой фазы");
  }
  return verdict(TVerdictKind::valid,
                 "допустимо; метод взял бы наибольший по модулю элемент "
                 "строки " +
                     row_number(row) + ": " + name(t, move.var));
}

// A pivot of the simplex method proper, on w in the first phase or on z in the second.
TVerdict check_descent(const TPracticePosition& at, int var, int row) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  // The refusals go from the column to the row: the variable must be able to enter, then its cost
  // must be negative, then the element positive, then the ratio smallest. The first failure is the
  // one explained, so later tests can rely on earlier ones.
  if (t.row_of(var) != 0) return refused(basic_text(t, var));
  if (!may_enter(p, var)) return refused(barred_text(t, var));
  const bool first = t.first_phase;
  const mpq_class& d = cost_of(t, var);
  if (sgn(d) >= 0) {
    std::string text = "оценка " + name(t, var) + (first ? " в строке w" : "") + " равна " +
                       num(d) + " ≥ 0: " + (first ? "w" : "z") + " не уменьшится";
    // With no negative cost left, no other column would help either, so the text points to
    // claiming an end instead of trying another pivot.
    if (!has_negative_cost(p, t)) text += "; отрицательных оценок нет — что это значит?";
    return refused(text);
  }
  const mpq_class& e = t.at(row, var);
  const mpq_class& b = b_of(t, row);
  if (sgn(e) <= 0) {
    // No row in the column bounds the variable, so changing the row is pointless. In the second
    // phase this is the sign that z has no minimum.
    if (!column_bounded(t, var)) {
      return refused("в столбце " + name(t, var) +
                     " нет положительных элементов: ни одна строка не ограничивает рост " +
                     name(t, var) + " — что это значит?");
    }
    TVerdict v =
        refused("в строке " + row_number(row) + " элемент столбца " + name(t, var) + " равен " +
                num(e) + " ≤ 0: строка " + row_number(row) + " не может выйти");
    if (sgn(e) == 0) {
      v.text += ", на 0 её не разделить";
    } else if (sgn(b) > 0) {
      v.negative_row = row;
      // Dividing a positive b by a negative element makes the row's own right-hand side negative:
      // b = 6 and e = −2 give −3. With b = 0 it would stay 0, so that case gets only the rule
      // about the sign and no predicted value.
      v.negative_b = b / e;
      v.text += ", после такого шага b" + row_number(row) + " станет " + num(v.negative_b);
    } else {
      v.text += ": ведущий элемент должен быть положительным";
    }
    return v;
  }
  const int s = rule_leaving_row(t, var);
  const mpq_class chosen = b / e;
  // Compares ratios, not row numbers, so a row that ties with the rules' choice goes on to
  // judged_valid and is accepted there.
  if (b_of(t, s) / t.at(s, var) < chosen) {
    TVerdict v = refused("");
    v.negative_row = s;
    // What the smaller ratio's row would be left with. If row s has b = 4 and element 2 (ratio 2)
    // and the chosen ratio is 3, its b becomes 4 − 2·3 = −2.
    v.negative_b = b_of(t, s) - t.at(s, var) * chosen;
    v.text = "в строке " + row_number(s) + " отношение " + ratio_text(b_of(t, s), t.at(s, var)) +
             " меньше, чем " + ratio_text(b, e) + ": после такого шага b" + row_number(s) +
             " станет " + num(v.negative_b);
    return v;
  }
  return judged_valid(at, var, row);
}

// Why no end can be stated yet: what the method still has to do first.
std::string not_yet_text(const TPracticePosition& at, TPracticeStage stage) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  switch (stage) {
    case TPracticeStage::equalities:
      return pending_text(t, pending_equality_rows(p, t));
    case TPracticeStage::first_phase_start:
      return "есть отрицательные b: идёт первая фаза, сначала вводят x0";
    case TPracticeStage::x0_out:
      return "x0 = 0 ещё в базисе (строка " + row_number(t.row_of(t.x0())) +
             "): её сначала выводят";
    case TPracticeStage::first_phase: {
      const int v = rule_entering_var(p, t);
      if (v != 0) {
        return "оценка " + name(t, v) + " в строке w равна " + num(cost_of(t, v)) +
               " < 0: x0 ещё можно уменьшить";
      }
      // Reached from check_optimum only, since check_infeasible accepts this very situation before
      // asking for a text. The wording states the facts that make infeasibility the right claim
      // without naming it.
      return "в строке w нет отрицательных оценок, а x0 = " + num(t.value(t.x0())) +
             " > 0: базисное решение не допустимо";
    }
    case TPracticeStage::second_phase:
      break;
  }
  return "";
}

TVerdict check_infeasible(const TPracticePosition& at, TPracticeStage stage) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  // A contradictory equality settles the question at any stage, even while other equalities'
  // slacks could still leave, so it is tested before the stage.
  if (const int r = contradictory_row(p, t); r != 0) {
    return verdict(TVerdictKind::right, "верно: " + contradiction_text(t, r) +
                                            ", равенство не выполнить: допустимых решений нет");
  }
  // x0 is known to be above 0 here without testing it: with no negative cost and x0 = 0,
  // practice_stage would have returned x0_out. The minimum of x0 is positive, so the original rows
  // cannot all hold.
  if (stage == TPracticeStage::first_phase && !has_negative_cost(p, t)) {
    return verdict(TVerdictKind::right, "верно: в строке w нет отрицательных оценок, а x0 = " +
                                            num(t.value(t.x0())) + " > 0: допустимых решений нет");
  }
  if (stage == TPracticeStage::second_phase) {
    return verdict(TVerdictKind::wrong, "все b ≥ 0: текущее базисное решение допустимо");
  }
  if (stage == TPracticeStage::x0_out) {
    return verdict(TVerdictKind::wrong,
                   "x0 = 0: допустимое решение найдено, осталось вывести x0 из базиса (строка " +
                       row_number(t.row_of(t.x0())) + ")");
  }
  return verdict(TVerdictKind::wrong, not_yet_text(at, stage));
}

TVerdict check_optimum(const TPracticePosition& at, TPracticeStage stage) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  // Has to precede the stage test. A contradictory row also gives the stage `equalities`, and if
  // no slack can leave any more, not_yet_text would list nothing.
  if (const int r = contradictory_row(p, t); r != 0) {
    return verdict(TVerdictKind::wrong,
                   contradiction_text(t, r) + ": эта таблица не даёт допустимого решения");
  }
  if (stage != TPracticeStage::second_phase) {
    return verdict(TVerdictKind::wrong, not_yet_text(at, stage));
  }
  if (const int v = rule_entering_var(p, t); v != 0) {
    return verdict(TVerdictKind::wrong, "оценка " + name(t, v) + " равна " + num(cost_of(t, v)) +
                                            " < 0: z ещё можно уменьшить");
  }
  return verdict(TVerdictKind::right, "верно: все оценки ≥ 0: оптимум, z = " + num(t.z()));
}

// `pointed` only chooses which column the text talks about. The claim is right as soon as some
// column with a negative cost has no positive entry, even if the student pointed at a bounded one.
TVerdict check_unbounded(const TPracticePosition& at, TPracticeStage stage, int pointed) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  if (const int r = contradictory_row(p, t); r != 0) {
    return verdict(TVerdictKind::wrong,
                   contradiction_text(t, r) + ": эта таблица не даёт допустимого решения");
  }
  if (stage == TPracticeStage::first_phase || stage == TPracticeStage::first_phase_start ||
      stage == TPracticeStage::x0_out) {
    return verdict(TVerdictKind::wrong,
                   "в первой фазе минимум есть всегда: w = x0 не бывает меньше 0");
  }
  if (stage != TPracticeStage::second_phase) {
    return verdict(TVerdictKind::wrong, not_yet_text(at, stage));
  }
  // The column pointed at when it is one of the candidates, else the most negative of them.
  const auto falls = [&](int v) { return sgn(cost_of(t, v)) < 0; };
  int unbounded = 0;
  int descending = 0;
  for (int v : entering_candidates(p, t)) {
    if (!falls(v)) continue;
    // Keeps the most negative cost, with later slots winning ties as in rule_entering_var, but
    // never gives up the pointed column once it is found. For costs −3, −5, −5 the third column is
    // taken; if the first was pointed at, it stays. `unbounded` is chosen the same way among the
    // columns without a positive entry.
    if (descending == 0 || v == pointed ||
        (descending != pointed && cost_of(t, v) <= cost_of(t, descending))) {
      descending = v;
    }
    if (column_bounded(t, v)) continue;
    if (unbounded == 0 || v == pointed ||
        (unbounded != pointed && cost_of(t, v) <= cost_of(t, unbounded))) {
      unbounded = v;
    }
  }
  if (unbounded != 0) {
    return verdict(TVerdictKind::right,
                   "верно: оценка " + name(t, unbounded) + " равна " + num(cost_of(t, unbounded)) +
                       " < 0, а положительных элементов в столбце " + name(t, unbounded) +
                       " нет: z убывает без предела, минимума нет");
  }
  if (descending == 0) {
    return verdict(TVerdictKind::wrong, "все оценки ≥ 0: z не убывает ни по одному столбцу");
  }
  // The search succeeds: had this column no positive entry, the loop above would have set
  // `unbounded` and the claim would have been accepted.
  int bounding = 0;
  for (int r = 1; r <= t.rows && bounding == 0; ++r) {
    if (sgn(t.at(r, descending)) > 0) bounding = r;
  }
  return verdict(TVerdictKind::wrong,
                 "в столбце " + name(t, descending) + " (оценка " + num(cost_of(t, descending)) +
                     ") есть положительный элемент " + num(t.at(bounding, descending)) +
                     " в строке " + row_number(bounding) + ": строка " + row_number(bounding) +
                     " ограничивает рост " + name(t, descending));
}

TMove pivot_move(int var, int row, bool lexicographic = false) {
  TMove move;
  move.var = var;
  move.row = row;
  move.lexicographic = lexicographic;
  return move;
}

// var and row carry the evidence for the claim: the column along which z falls without limit, or
// the row that shows infeasibility. Both stay 0 for an optimum.
TMove claim_move(TClaim claim, int var = 0, int row = 0) {
  TMove move;
  move.is_claim = true;
  move.claim = claim;
  move.var = var;
  move.row = row;
  return move;
}

TMove equality_move(const TExactProblem& p, const TStepTableau& t) {
  // The equality rows in their order, as the engine takes them.
  for (int i = 1; i <= t.rows; ++i) {
    if (!p.equality[i - 1]) continue;
    // Looks up where the slack stands now, as its tableau row need not be i. 0 means it has
    // already left the basis. If it is still there with no entry to pivot on and b = 0, the
    // equality is redundant: the loop passes on and the slack stays basic at 0.
    const int r = t.row_of(t.vars + i);
    if (r == 0) continue;
    if (const int v = largest_entry_var(p, t, r, false); v != 0) return pivot_move(v, r);
    if (sgn(b_of(t, r)) != 0) return claim_move(TClaim::infeasible, 0, r);
  }
  return claim_move(TClaim::infeasible, 0, contradictory_row(p, t));
}

}  // namespace

// Finds an equality that cannot be met: its slack is basic at a nonzero value, and no variable
// allowed to enter could change that. While such an entry exists, the row counts as pending
// instead.
int contradictory_row(const TExactProblem& p, const TStepTableau& t) {
  for (int r = 1; r <= t.rows; ++r) {
    if (is_equality_slack(p, t.basis[r]) && sgn(b_of(t, r)) != 0 &&
        !row_has_entering_entry(p, t, r)) {
      return r;
    }
  }
  return 0;
}

// Holds the first phase back until the equalities are done, since their pivots can still change
// the signs of b, and for good once a row is contradictory. It is also false while a first phase
// is on, so it can be asked after every pivot.
bool needs_first_phase(const TExactProblem& p, const TStepTableau& t) {
  return !t.first_phase && most_negative_b_row(t) != 0 && pending_equality_rows(p, t).empty() &&
         contradictory_row(p, t) == 0;
}

// The stage is a function of the problem and the tableau alone, so after an undo it comes out
// right with nothing to restore. The order of the tests matters: unfinished or contradictory
// equalities outrank either phase.
TPracticeStage practice_stage(const TExactProblem& p, const TStepTableau& t) {
  if (!pending_equality_rows(p, t).empty() || contradictory_row(p, t) != 0) {
    return TPracticeStage::equalities;
  }
  if (!t.first_phase) return TPracticeStage::second_phase;
  const int x0 = t.x0();
  // Within a first phase, x0 outside the basis can only mean that it has not entered yet, because
  // pivot_in_run ends the phase in the same step that takes x0 out.
  if (t.row_of(x0) == 0) return TPracticeStage::first_phase_start;
  // x0 = 0 alone does not end the descent: while w's row has a negative cost the method goes on
  // pivoting. x0_out is what is left, x0 basic at 0 with no negative cost.
  if (has_negative_cost(p, t) || sgn(t.value(x0)) != 0) return TPracticeStage::first_phase;
  return TPracticeStage::x0_out;
}

// The single source of the method's choice. The hints, the line between `rule` and `valid` in the
// checks, and the method's path in the summary all come from here, so a change of rule shifts them
// together.
TMove rule_move(const TPracticePosition& at) {
  const TExactProblem& p = at.problem;
  const TStepTableau& t = at.tableau;
  bool lexicographic = false;
  switch (practice_stage(p, t)) {
    case TPracticeStage::equalities:
      return equality_move(p, t);
    case TPracticeStage::first_phase_start:
      return pivot_move(t.x0(), most_negative_b_row(t));
    case TPracticeStage::x0_out: {
      const int r0 = t.row_of(t.x0());
      int v = largest_entry_var(p, t, r0, false);
      // If no permitted variable has an entry in x0's row, a barred slack takes its place. It
      // enters at level 0, so its equality still holds.
      if (v == 0) v = largest_entry_var(p, t, r0, true);
      return pivot_move(v, r0);
    }
    case TPracticeStage::first_phase: {
      const int v = rule_entering_var(p, t);
      if (v == 0) return claim_move(TClaim::infeasible, 0, t.row_of(t.x0()));
      const int r = rule_leaving_row(t, v, &lexicographic);
      return pivot_move(v, r, lexicographic);
    }
    case TPracticeStage::second_phase: {
      const int v = rule_entering_var(p, t);
      if (v == 0) return claim_move(TClaim::optimum);
      const int r = rule_leaving_row(t, v, &lexicographic);
      // A negative cost with no row to bound the variable means that z falls without limit. The
      // column is passed along so that the verdict's text can name it.
      if (r == 0) return claim_move(TClaim::unbounded, v);
      return pivot_move(v, r, lexicographic);
    }
  }
  return {};
}

TVerdict check_pivot(const TPracticePosition& at, int var, int row) {
  const TStepTableau& t = at.tableau;
  // The tests up to the switch deal with cells that are no pivot element at all, whatever the
  // stage. They let the stage checks assume a constraint row and the column of a real variable; x0
  // counts as one only during a first phase.
  if (var == 0) {
    return refused("в столбце «Базис» — имена базисных переменных: выберите число в таблице");
  }
  if (row > t.rows) {
    return refused(std::string("ведущий элемент выбирают в строке ограничения, а не в строке ") +
                   (row == t.z_row() ? "z" : "w"));
  }
  if (var == t.b_col()) {
    return refused("столбец b — правые части, а не переменная: в базис вводят переменную");
  }
  if (var < 0 || var > t.x0() || (var == t.x0() && !t.first_phase)) {
    return refused("такого столбца в таблице нет");
  }
  switch (practice_stage(at.problem, t)) {
    case TPracticeStage::equalities:
      return check_equality_pivot(at, var, row);
    case TPracticeStage::first_phase_start:
      return check_x0_entry(at, var, row);
    case TPracticeStage::x0_out:
      return check_x0_exit(at, var, row);
    case TPracticeStage::first_phase:
    case TPracticeStage::second_phase:
      return check_descent(at, var, row);
  }
  return refused("");
}

// Stating an end is allowed at any stage, and the check explains what is still missing if it comes
// too early. `var` matters only for the claim of no minimum.
TVerdict check_claim(const TPracticePosition& at, TClaim claim, int var) {
  const TPracticeStage stage = practice_stage(at.problem, at.tableau);
  switch (claim) {
    case TClaim::infeasible:
      return check_infeasible(at, stage);
    case TClaim::optimum:
      return check_optimum(at, stage);
    case TClaim::unbounded:
      return check_unbounded(at, stage, var);
  }
  return refused("");
}

// Needs the tableau as it was before the pivot: the leaving variable is read from basis[row],
// which the pivot replaces, and so is the element.
std::string pivot_words(const TStepTableau& t, int var, int row) {
  return "вводим " + name(t, var) + ", выводим " + name(t, t.basis[row]) + " (строка " +
         row_number(row) + "), ведущий элемент " + num(t.at(row, var));
}

std::string claim_name(TClaim claim) {
  switch (claim) {
    case TClaim::optimum:
      return "оптимум";
    case TClaim::unbounded:
      return "минимума нет";
    case TClaim::infeasible:
      return "допустимых решений нет";
  }
  return "";
}
