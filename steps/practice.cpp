/*
 * Runs one attempt at solving a problem by hand and turns it into text. The attempt is a stack of
 * states in path_, whose last element is the current table. Choosing an element checks it against
 * that table and pushes the pivoted copy, and undoing pops it. The record beside the stack only
 * grows between two starts, so it still holds choices that were later taken back. Stages, verdicts
 * and the method's own move are worked out from the problem and a tableau each time, not stored.
 * start has to come before anything that reads the current or the first table.
 */
#include "steps/practice.h"

#include <utility>

#include "engine/exact_loading.h"
#include "engine/exact_results.h"
#include "engine/problem_state.h"
#include "steps/pivot_rules.h"
#include "steps/steps_text.h"

namespace {

// More pivots than any problem the window can hold takes under the rules, which end.
constexpr long kRulePathGuard = 1000000;

// Picks the Russian noun form for a number. The last digit decides, except that 11 to 14 take the
// `many` form whatever their last digit: 21 gives "21 проход" and 22 "22 прохода", while 12 has
// last_two = 12, skips the inner tests and gives "12 проходов".
std::string count_text(long count, const char* one, const char* few, const char* many) {
  const long last_two = count % 100;
  const long last = count % 10;
  const char* word = many;
  if (last_two < 11 || last_two > 14) {
    if (last == 1) word = one;
    if (last >= 2 && last <= 4) word = few;
  }
  return std::to_string(count) + " " + word;
}

// A pass is a table and a pivot is the step between two of them, so there is one more pass than
// pivots: 0 pivots read "1 проход", 4 pivots "5 проходов".
std::string passes_text(long pivots) {
  return count_text(pivots + 1, "проход", "прохода", "проходов");
}

std::string stage_name(TPracticeStage stage) {
  switch (stage) {
    case TPracticeStage::equalities:
      return "равенства";
    case TPracticeStage::first_phase_start:
    case TPracticeStage::first_phase:
    case TPracticeStage::x0_out:
      return "первая фаза";
    case TPracticeStage::second_phase:
      break;
  }
  return "вторая фаза";
}

TOutcome outcome_of(TClaim claim) {
  switch (claim) {
    case TClaim::optimum:
      return TOutcome::optimum;
    case TClaim::unbounded:
      return TOutcome::unbounded;
    case TClaim::infeasible:
      return TOutcome::infeasible;
  }
  return TOutcome::pending;
}

std::string outcome_name(TOutcome outcome) {
  switch (outcome) {
    case TOutcome::optimum:
      return "оптимум";
    case TOutcome::unbounded:
      return "минимума нет";
    case TOutcome::infeasible:
      return "допустимых решений нет";
    case TOutcome::pending:
      break;
  }
  return "нет ответа";
}

// Puts tabs between cells only, so no line starts or ends with a separator of its own and the
// columns keep their places when pasted into a spreadsheet.
void append_tableau(const TStepTableau& t, std::string& text) {
  const TTableauTexts texts = tableau_texts(t);
  std::string line;
  for (size_t k = 0; k < texts.header.size(); ++k) line += (k == 0 ? "" : "\t") + texts.header[k];
  text += line + "\n";
  for (const std::vector<std::string>& row : texts.cells) {
    line.clear();
    for (size_t k = 0; k < row.size(); ++k) line += (k == 0 ? "" : "\t") + row[k];
    text += line + "\n";
  }
}

}  // namespace

TPractice::TPractice() = default;
TPractice::~TPractice() = default;

TPracticePosition TPractice::position_of(const TState& state) const {
  return TPracticePosition{problem_, state.tableau};
}

TPracticePosition TPractice::position() const { return position_of(path_.back()); }

TPracticeStage TPractice::stage() const { return practice_stage(problem_, tableau()); }

// Everything derived from the previous attempt is dropped together with it. The cached rule path
// in particular was walked from the old first tableau and would be wrong for the new one.
void TPractice::start(const TExactProblem& p) {
  problem_ = p;
  path_.clear();
  TState first;
  first.tableau = starting_tableau(problem_);
  // This is false while an equality's slack can still leave the basis, even if some b is negative.
  // The first phase is then laid out later, by pivoted, after the pivot that finishes the
  // equalities.
  if (needs_first_phase(problem_, first.tableau)) {
    begin_first_phase(first.tableau, rows_below_zero(first.tableau));
  }
  path_.push_back(std::move(first));
  end_.reset();
  record_.clear();
  rule_path_.reset();
  main_.reset();
}

// Works on a copy, so the state it starts from stays intact for undo and for the rule path. The
// pivot element must be nonzero, which check_pivot ensures for the choices it accepts. The copy
// also inherits by_rule from its predecessor, so choose sets that flag afterwards.
TPractice::TState TPractice::pivoted(const TState& from, int var, int row) const {
  const TPracticeStage stage = practice_stage(problem_, from.tableau);
  TState next = from;
  TStepTableau& t = next.tableau;
  // The run of pivots that leave the objective where it is counts within one phase of the
  // method proper, as the engine counts it.
  pivot_in_run(t, t.slot_of(var), row,
               stage == TPracticeStage::first_phase || stage == TPracticeStage::second_phase);
  // Asked after the pivot, because removing an equality's slack can change the signs of b. With a
  // first phase already on, needs_first_phase is false and nothing is laid out twice.
  if (needs_first_phase(problem_, t)) begin_first_phase(t, rows_below_zero(t));
  return next;
}

// The names match the cells of the shown table: column 0 is the column of basic variable names,
// and the two cost rows go by letter. Any cell that can be pointed at gets a readable name,
// including those check_pivot goes on to refuse.
std::string TPractice::choice_text(int var, int row) const {
  const TStepTableau& t = tableau();
  std::string column = var == 0 ? "«Базис»" : var == t.b_col() ? "b" : variable_name(t, var);
  std::string line = row == t.z_row()       ? "строка z"
                     : row == t.phase_row() ? "строка w"
                                            : "строка " + std::to_string(row);
  return column + ", " + line;
}

TVerdict TPractice::choose(int var, int row) {
  TPracticeEntry entry;
  entry.what = choice_text(var, row);
  if (ended()) {
    entry.verdict.text = "решение закончено: отмените последний шаг (Ctrl+Z) или начните заново";
  } else {
    entry.verdict = check_pivot(position(), var, row);
  }
  if (entry.verdict.accepted()) {
    TState next = pivoted(path_.back(), var, row);
    next.by_rule = entry.verdict.kind == TVerdictKind::rule;
    path_.push_back(std::move(next));
    // The record keeps its own copy of the tableau and its number. Undo and restart remove states
    // from path_, yet plain_text still has to print the tables they led through.
    entry.tableau_after = tableau();
    entry.table_after = table_number();
  }
  record_.push_back(entry);
  return entry.verdict;
}

// Only a right claim sets end_. After a wrong one the attempt goes on from the same table, and the
// mistake is counted in the summary. A claim made once the attempt has ended is also recorded as
// wrong, but leaves the accepted end in place.
TVerdict TPractice::claim(TClaim claim, int var) {
  TPracticeEntry entry;
  entry.kind = TPracticeEntry::TKind::claim;
  entry.what = "«" + claim_name(claim) + "»";
  if (ended()) {
    entry.verdict.kind = TVerdictKind::wrong;
    entry.verdict.text = "решение закончено: отмените последний шаг (Ctrl+Z) или начните заново";
  } else {
    entry.verdict = check_claim(position(), claim, var);
    if (entry.verdict.kind == TVerdictKind::right) end_ = claim;
  }
  record_.push_back(entry);
  return entry.verdict;
}

std::string TPractice::hint_text(const TMove& move) const {
  const TStepTableau& t = tableau();
  if (move.is_claim) {
    // Reuses the verdict that this claim would get, so the hint and the check give the same
    // reason. The prefix removed below has to match the one check_claim's texts begin with, or the
    // hint would read as praise for an answer nobody gave.
    std::string why = check_claim(position(), move.claim, move.var).text;
    const std::string right = "верно: ";
    if (why.compare(0, right.size(), right) == 0) why.erase(0, right.size());
    return "«" + claim_name(move.claim) + "»: " + why;
  }
  std::string rule;
  // The stage comes from the current tableau, not from the move, so `move` has to be the rules'
  // move for this same position.
  switch (stage()) {
    case TPracticeStage::equalities:
      rule =
          "дополнительная переменная равенства уходит из базиса по наибольшему по модулю "
          "элементу строки";
      break;
    case TPracticeStage::first_phase_start:
      rule = "начало первой фазы: x0 входит в строку с самой отрицательной правой частью";
      break;
    case TPracticeStage::x0_out:
      rule = "x0 = 0 уходит из базиса по наибольшему по модулю элементу своей строки";
      break;
    case TPracticeStage::first_phase:
    case TPracticeStage::second_phase:
      rule = move.lexicographic
                 ? "самая отрицательная оценка, затем наименьшее отношение; из строк с нулевым "
                   "отношением — лексикографически меньшая"
                 : "самая отрицательная оценка, затем наименьшее отношение";
      break;
  }
  return rule + ": " + pivot_words(t, move.var, move.row);
}

// Shows the move without making it: the path stays as it is, and only the record grows, which the
// summary counts. After the end the recorded line says so, while the returned move is still the
// rules' own for the last table.
TMove TPractice::hint() {
  const TMove move = rule_move(position());
  TPracticeEntry entry;
  entry.kind = TPracticeEntry::TKind::hint;
  entry.what = ended() ? "решение закончено" : hint_text(move);
  record_.push_back(entry);
  return move;
}

bool TPractice::undo() {
  TPracticeEntry entry;
  entry.kind = TPracticeEntry::TKind::undo;
  // A stated end is taken back before any pivot, so after a right claim the first undo reopens the
  // attempt on the same table and the second removes the last pivot.
  if (end_) {
    entry.what = "Отменён ответ «" + claim_name(*end_) + "»";
    end_.reset();
  } else if (path_.size() > 1) {
    path_.pop_back();
    entry.what = "Отменён шаг: снова таблица " + std::to_string(table_number());
  } else {
    return false;
  }
  record_.push_back(entry);
  return true;
}

// The first state stays, and with it the cached rule path, which depends on nothing else. The
// record is kept, so refusals and hints from before the restart still count in the summary.
void TPractice::restart() {
  path_.resize(1);
  end_.reset();
  TPracticeEntry entry;
  entry.kind = TPracticeEntry::TKind::restart;
  entry.what = "Начать заново: снова таблица 1";
  record_.push_back(entry);
}

std::string TPractice::entry_line(const TPracticeEntry& entry) const {
  switch (entry.kind) {
    case TPracticeEntry::TKind::choice:
      return "Выбор: " + entry.what + " — " + entry.verdict.text;
    case TPracticeEntry::TKind::claim:
      return "Ответ: " + entry.what + " — " + entry.verdict.text;
    case TPracticeEntry::TKind::hint:
      return "Подсказка: " + entry.what;
    case TPracticeEntry::TKind::undo:
    case TPracticeEntry::TKind::restart:
      return entry.what;
  }
  return "";
}

std::string TPractice::heading_of(const TStepTableau& t, int number) const {
  std::string text = "Таблица " + std::to_string(number) + " · " +
                     stage_name(practice_stage(problem_, t)) + " · z = " + number_text(t.z());
  if (t.first_phase) text += ", x0 = " + number_text(t.value(t.x0()));
  return text;
}

std::string TPractice::heading() const {
  std::string text = heading_of(tableau(), table_number());
  if (end_) text += " · конец: " + claim_name(*end_);
  return text;
}

// Walks from the first table by the rules alone, whatever the student did, and keeps the result
// until the next start. Each round asks rule_move and pivots, until the move is a claim: a walk
// that pivots twice and then claims the optimum gives pivots = 2. If the guard stops it, finished
// stays false and the summary leaves the line out.
const TPractice::TRulePath& TPractice::rule_path() {
  if (!rule_path_) {
    TRulePath path;
    TState state = path_.front();
    while (path.pivots < kRulePathGuard) {
      const TMove move = rule_move(position_of(state));
      if (move.is_claim) {
        path.end = move.claim;
        path.finished = true;
        break;
      }
      state = pivoted(state, move.var, move.row);
      ++path.pivots;
    }
    rule_path_ = path;
  }
  return *rule_path_;
}

// Clears the earlier copy first, so that has_main_solve is false after a failure. Comparing the
// problems matters because the main window may have solved something else since. The `::` reaches
// the engine's global state, which the member function problem() hides here.
bool TPractice::take_main_solve() {
  main_.reset();
  if (!started() || !::problem.solve_done || ::problem.outcome == TOutcome::pending ||
      !same_problem(certified_problem(), problem_)) {
    return false;
  }
  main_ = std::make_unique<TSolveSteps>();
  main_->take_last_solve();
  return true;
}

std::vector<std::string> TPractice::summary_lines() {
  std::vector<std::string> lines;
  if (!end_) return lines;
  const TStepTableau& t = tableau();
  const TClaim end = *end_;
  std::string answer = "Итог: " + claim_name(end);
  if (end == TClaim::optimum) answer += ", z = " + number_text(t.z());
  lines.push_back(answer);
  if (end == TClaim::optimum) {
    std::string values;
    for (int v = 1; v <= t.vars + t.rows; ++v) {
      if (!values.empty()) values += ", ";
      values += variable_name(t, v) + " = " + number_text(t.value(v));
    }
    lines.push_back("Значения: " + values);
  }

  long off_rule = 0;
  // Counts from 1 because state 0 is the starting table, which no pivot led to. Only pivots still
  // on the path are counted, whereas the counters below go through the whole record, undone steps
  // included.
  for (size_t k = 1; k < path_.size(); ++k) off_rule += path_[k].by_rule ? 0 : 1;
  long refused = 0, wrong = 0, hints = 0, undos = 0;
  for (const TPracticeEntry& entry : record_) {
    const bool choice = entry.kind == TPracticeEntry::TKind::choice;
    if (choice && entry.verdict.kind == TVerdictKind::refused) ++refused;
    if (entry.kind == TPracticeEntry::TKind::claim && entry.verdict.kind == TVerdictKind::wrong) {
      ++wrong;
    }
    if (entry.kind == TPracticeEntry::TKind::hint) ++hints;
    if (entry.kind == TPracticeEntry::TKind::undo) ++undos;
  }
  lines.push_back("Ваш путь: " + passes_text(pivots()) + " (шагов: " + std::to_string(pivots()) +
                  ", из них не по правилу метода: " + std::to_string(off_rule) +
                  "); отклонённых выборов: " + std::to_string(refused) +
                  ", неверных ответов: " + std::to_string(wrong) +
                  ", подсказок: " + std::to_string(hints) + ", отмен: " + std::to_string(undos));
  const TRulePath& rules = rule_path();
  if (rules.finished) {
    lines.push_back("Путь метода по его правилам: " + passes_text(rules.pivots) + " (шагов: " +
                    std::to_string(rules.pivots) + "), итог: " + claim_name(rules.end));
  }

  if (!take_main_solve()) {
    lines.push_back(
        "Проверенного ответа главного окна пока нет: задача там не решена (или с тех пор "
        "изменена). После «Решить» в главном окне здесь появится его ответ с сертификатом.");
    return lines;
  }
  const TOutcome certified = main_->outcome();
  std::string main_answer = outcome_name(certified);
  if (certified == TOutcome::optimum) main_answer += ", z = " + number_text(exact_results.z);
  // For an optimum the exact z must agree too; for the other ends the kind of answer is enough.
  // The variables' values are not compared, so two different optimal points with the same z count
  // as agreeing.
  const bool same =
      certified == outcome_of(end) && (certified != TOutcome::optimum || exact_results.z == t.z());
  lines.push_back("Главное окно (" + passes_text(main_->pass_count() - 1) +
                  ", ответ проверен сертификатом в точной арифметике): " + main_answer + " — " +
                  (same ? "совпадает с вашим" : "не совпадает с вашим"));
  for (const std::string& line : ::summary_lines(*main_)) lines.push_back(line);
  return lines;
}

// Prints the first table from path_, which undo and restart leave in place, and later ones from
// the record. Since it asks for the summary, a call after the end also takes the main solve again.
// Minus signs are replaced at the very end, over the whole text at once.
std::string TPractice::plain_text() {
  std::string text = "Решаю сам\n\n" + heading_of(path_.front().tableau, 1) + "\n";
  append_tableau(path_.front().tableau, text);
  for (const TPracticeEntry& entry : record_) {
    text += entry_line(entry) + "\n";
    if (entry.tableau_after) {
      text += "\n" + heading_of(*entry.tableau_after, entry.table_after) + "\n";
      append_tableau(*entry.tableau_after, text);
    }
  }
  const std::vector<std::string> summary = summary_lines();
  if (!summary.empty()) text += "\n";
  for (const std::string& line : summary) text += line + "\n";
  return ascii_minus(text);
}

TExactProblem entered_problem() {
  if (problem.solve_done) return certified_problem();
  TExactProblem p;
  load_exact_problem(p);
  return p;
}

// Compares the stored representation, factors included, not the sets of solutions: the same
// constraints in another order, or scaled differently, count as another problem.
bool same_problem(const TExactProblem& a, const TExactProblem& b) {
  return a.rows == b.rows && a.vars == b.vars && a.equality == b.equality && a.a == b.a &&
         a.b == b.b && a.row_factor == b.row_factor && a.cost == b.cost &&
         a.cost_factor == b.cost_factor;
}
