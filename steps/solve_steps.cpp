#include "steps/solve_steps.h"

#include <algorithm>
#include <utility>

#include "engine/exact_results.h"
#include "steps/pivot_rules.h"

namespace {

// The method's own descent, whose pivots the rules choose by the costs and the ratio test.
bool priced(TStepKind kind) {
  return kind == TStepKind::first_phase || kind == TStepKind::second_phase;
}

// A tableau's lists alone, for following the recorded exchanges without their numbers.
TStepTableau slack_basis_lists(int rows, int vars) {
  TStepTableau lists;
  lists.rows = rows;
  lists.vars = vars;
  lists.basis.assign(rows + 1, 0);
  lists.free_vars.assign(vars + 2, 0);
  for (int r = 1; r <= rows; ++r) lists.basis[r] = vars + r;
  for (int j = 1; j <= vars; ++j) lists.free_vars[j] = j;
  return lists;
}

// Entry i (0-based) of variable v's column as stored: a decision variable's coefficients,
// a slack's unit column.
mpq_class stored_column_entry(const TExactProblem& p, int v, int i) {
  if (v <= p.vars) return p.stored_a(i, v - 1);
  return v - p.vars - 1 == i ? 1 : 0;
}

}  // namespace

void TSolveSteps::take_last_solve() {
  outcome_ = problem.outcome;
  rows_ = certified_problem().rows;
  vars_ = certified_problem().vars;
  exact_taken_ = false;
  steps_.assign(solve_record.steps, solve_record.steps + solve_record.count);
  total_ = solve_record.total;
  const int m = rows_;
  const int n = vars_;
  final_basis_.assign(problem.basis_vars, problem.basis_vars + m + 1);
  final_free_vars_.assign(problem.free_vars, problem.free_vars + n + 1);
  greater_equal_.assign(m + 1, false);
  for (int i = 1; i <= m; ++i) greater_equal_[i] = problem.greater_equal_row[i];
  // A problem loaded without the windows has no entry grid: all its rows count as typed.
  typed_rows_ = problem.entry_rows > 0 ? std::min(problem.entry_rows, m) : m;
  x0_weight_.assign(m + 1, 0);
  for (int i = 1; i <= m; ++i) x0_weight_[i] = solve_record.x0_weight[i];

  checkpoints_.clear();
  cursor_pass_ = -1;
  final_.reset();
  final_done_ = false;
  final_from_basis_ = false;
}

void TSolveSteps::take_exact() const {
  if (exact_taken_) return;
  exact_ = certified_problem();
  certificate_ = exact_results.certificate;
  checkpoints_.emplace(0, starting_tableau(exact_));
  exact_taken_ = true;
}

bool TSolveSteps::shows_every_pass() const {
  return rows() <= kMaxDimensionShownWhole && vars() <= kMaxDimensionShownWhole &&
         pass_count() <= kMaxPassesShownWhole && total_ == static_cast<long>(steps_.size());
}

std::vector<mpq_class> TSolveSteps::first_phase_weights(const TStepTableau& before, long k) const {
  if (!steps_[k].exact) return x0_weight_;
  // The exact finish relaxes the integral rows by x0 itself: a basic slack of row i counts in
  // units of its integral row, which are row_factor[i] of the stored row's.
  std::vector<mpq_class> weight = rows_below_zero(before);
  for (int r = 1; r <= before.rows; ++r) {
    const int i = before.basis[r] - before.vars;
    if (sgn(weight[r]) != 0 && i >= 1 && i <= before.rows) weight[r] = 1 / exact_.row_factor[i - 1];
  }
  return weight;
}

bool TSolveSteps::step_forward(TStepTableau& t, long k) const {
  const TRecordedStep& step = steps_[k];
  if (step.kind == TStepKind::exact_restart) {
    t = checkpoints_.at(0);
    return true;
  }
  if (step.leaving_row < 1 || step.leaving_row > t.rows) return false;
  if (step.kind == TStepKind::auxiliary_in) {
    begin_first_phase(t, first_phase_weights(t, k));
    return pivot_tableau(t, t.vars + 1, step.leaving_row);
  }
  const int slot = t.slot_of(step.entering_var);
  if (slot == 0) return false;
  if (!pivot_in_run(t, slot, step.leaving_row, priced(step.kind))) return false;
  // A run of degenerate pivots lies within one phase of one method: the exact finish, and the
  // second phase, begin their own.
  const bool last = k + 1 >= static_cast<long>(steps_.size());
  if (last || steps_[k + 1].kind != step.kind || steps_[k + 1].exact != step.exact) {
    end_degenerate_run(t);
  }
  return true;
}

long TSolveSteps::next_restart(long k) const {
  for (long i = k + 1; i < static_cast<long>(steps_.size()); ++i) {
    if (steps_[i].kind == TStepKind::exact_restart) return i;
  }
  return -1;
}

const TStepTableau* TSolveSteps::tableau(long k) {
  take_exact();
  if (k < 0 || k >= pass_count() || k > static_cast<long>(steps_.size())) return nullptr;
  const auto checkpoint = std::prev(checkpoints_.upper_bound(k));
  if (cursor_pass_ < 0 || cursor_pass_ > k || cursor_pass_ < checkpoint->first) {
    cursor_ = checkpoint->second;
    cursor_pass_ = checkpoint->first;
  }
  while (cursor_pass_ < k) {
    if (step_forward(cursor_, cursor_pass_)) {
      ++cursor_pass_;
    } else {
      // The tableaux up to the exact method's new start cannot be had; from there on they can.
      const long restart = next_restart(cursor_pass_);
      if (restart < 0 || restart >= k) {
        cursor_pass_ = -1;
        return nullptr;
      }
      cursor_ = checkpoints_.at(0);
      cursor_pass_ = restart + 1;
    }
    if (cursor_pass_ % kCheckpointEvery == 0) checkpoints_.emplace(cursor_pass_, cursor_);
  }
  return &cursor_;
}

TPass TSolveSteps::recorded_pass(long k) const {
  TPass pass;
  pass.number = k + 1;
  if (k < 0 || k >= static_cast<long>(steps_.size())) return pass;
  const TRecordedStep& step = steps_[k];
  pass.end = step.kind == TStepKind::exact_restart ? TPassEnd::restart : TPassEnd::pivot;
  pass.kind = step.kind;
  pass.entering_var = step.entering_var;
  pass.leaving_row = step.leaving_row;
  pass.lexicographic = step.lexicographic;
  pass.exact = step.exact;
  pass.first_phase = step.kind == TStepKind::first_phase || step.kind == TStepKind::auxiliary_out;
  return pass;
}

std::vector<int> TSolveSteps::tied_lower_slots(const TStepTableau& t, int entering) const {
  std::vector<int> tied;
  const int slot = t.slot_of(entering);
  const mpq_class& cost = t.at(t.cost_row(), entering);
  for (int j = 1; j < slot; ++j) {
    const int v = t.free_vars[j];
    if (v != 0 && may_enter(exact_, v) && t.at(t.cost_row(), v) == cost) tied.push_back(v);
  }
  return tied;
}

void TSolveSteps::compare_with_rules(const TRecordedStep& step, const TStepTableau& before,
                                     TPass& pass) const {
  const bool descent = priced(step.kind);
  if (descent || step.kind == TStepKind::auxiliary_out)
    pass.negative_row = negative_basic_row(before);
  // The exact finish follows the rules in exact arithmetic already; a pivot on 0 has its own
  // words.
  if (descent && !step.exact && sgn(pass.pivot_element) != 0) {
    pass.rule_entering_var = rule_entering_var(exact_, before);
    pass.rule_leaving_row = rule_leaving_row(before, step.entering_var);
    pass.off_rule =
        pass.rule_entering_var != step.entering_var || pass.rule_leaving_row != step.leaving_row;
  }
  // Lower slots of the same cost are a tie the rule broke, unless the rule would have entered
  // another variable.
  const bool entering_off_rule = pass.off_rule && pass.rule_entering_var != step.entering_var;
  if (descent && !entering_off_rule) {
    pass.tied_lower_slots = tied_lower_slots(before, step.entering_var);
  }
}

std::optional<TSolveSteps::TShownPass> TSolveSteps::shown_pass(long k) {
  take_exact();
  if (k < 0 || k >= pass_count()) return std::nullopt;
  const bool last = k == pass_count() - 1;
  const TStepTableau* t = last ? final_tableau() : tableau(k);
  if (t == nullptr) return std::nullopt;
  TShownPass shown{TPass{}, *t, last && final_from_basis_};
  TPass& pass = shown.pass;
  if (last) {
    pass = last_pass(shown.tableau);
    pass.number = k + 1;
    return shown;
  }
  const TRecordedStep& step = steps_[k];
  pass.number = k + 1;
  pass.kind = step.kind;
  pass.lexicographic = step.lexicographic;
  pass.exact = step.exact;
  TStepTableau& before = shown.tableau;
  // The pivot that starts the first phase is shown on the tableau with x0 already laid out.
  if (step.kind == TStepKind::auxiliary_in)
    begin_first_phase(before, first_phase_weights(before, k));
  pass.first_phase = before.first_phase;
  if (step.kind == TStepKind::exact_restart) {
    pass.end = TPassEnd::restart;
    return shown;
  }
  pass.end = TPassEnd::pivot;
  pass.entering_var = step.entering_var;
  pass.leaving_row = step.leaving_row;
  if (step.leaving_row >= 1 && step.leaving_row <= before.rows) {
    pass.leaving_var = before.basis[step.leaving_row];
    pass.pivot_element = before.at(step.leaving_row, step.entering_var);
  }
  compare_with_rules(step, before, pass);
  if (const TStepTableau* after = tableau(k + 1)) {
    pass.after_known = true;
    pass.z_after = after->z();
    if (after->first_phase) pass.x0_after = after->value(after->x0());
    pass.ends_first_phase = before.first_phase && !after->first_phase;
  }
  return shown;
}

int TSolveSteps::unbounded_column(const TStepTableau& t) const {
  int best = 0;
  for (int j = 1; j <= t.vars; ++j) {
    const int v = t.free_vars[j];
    if (!may_enter(exact_, v) || sgn(t.at(t.z_row(), v)) >= 0) continue;
    bool bounded = false;
    for (int r = 1; r <= t.rows && !bounded; ++r) bounded = sgn(t.at(r, v)) > 0;
    // The most negative cost, ties to the higher slot, as the method would have priced it.
    if (!bounded && (best == 0 || t.at(t.z_row(), v) <= t.at(t.z_row(), best))) best = v;
  }
  return best;
}

int TSolveSteps::infeasible_row(const TStepTableau& t) const {
  if (t.first_phase) {
    const int r = t.row_of(t.x0());
    if (r != 0 && sgn(t.at(r, t.b_col())) > 0) return r;
  }
  for (int r = 1; r <= t.rows; ++r) {
    if (may_enter(exact_, t.basis[r]) || sgn(t.at(r, t.b_col())) == 0) continue;
    bool moves = false;
    for (int j = 1; j <= t.vars && !moves; ++j) {
      moves = may_enter(exact_, t.free_vars[j]) && sgn(t.at(r, t.free_vars[j])) != 0;
    }
    if (!moves) return r;
  }
  return 0;
}

TPass TSolveSteps::last_pass(const TStepTableau& t) const {
  TPass pass;
  pass.first_phase = t.first_phase;
  pass.z_after = t.z();
  if (t.first_phase) pass.x0_after = t.value(t.x0());
  switch (outcome_) {
    case TOutcome::unbounded:
      pass.end = TPassEnd::unbounded;
      pass.entering_var = unbounded_column(t);
      break;
    case TOutcome::infeasible:
      pass.end = TPassEnd::infeasible;
      pass.leaving_row = infeasible_row(t);
      if (pass.leaving_row != 0) pass.leaving_var = t.basis[pass.leaving_row];
      break;
    case TOutcome::optimum:
    case TOutcome::pending:
      pass.end = TPassEnd::optimum;
      break;
  }
  return pass;
}

const TStepTableau* TSolveSteps::final_tableau() {
  take_exact();
  if (!final_done_) {
    final_done_ = true;
    const TStepTableau* replayed = shows_every_pass() ? tableau(pass_count() - 1) : nullptr;
    if (replayed != nullptr) {
      final_ = *replayed;
    } else {
      final_ = final_tableau_from_basis();
      final_from_basis_ = true;
    }
  }
  return final_ ? &*final_ : nullptr;
}

std::optional<TStepTableau> TSolveSteps::final_tableau_from_basis() const {
  take_exact();
  const int m = rows();
  const int n = vars();
  const int x0 = n + m + 2;
  TStepTableau lists = slack_basis_lists(m, n);
  std::optional<TStepTableau> before_first_phase;
  long first_phase_step = 0;
  bool followed = total_ == static_cast<long>(steps_.size());
  // The recorded exchanges on the lists alone, with the first phase's starts and ends.
  for (size_t k = 0; k < steps_.size() && followed; ++k) {
    const TRecordedStep& step = steps_[k];
    if (step.kind == TStepKind::exact_restart) {
      lists = slack_basis_lists(m, n);
      before_first_phase.reset();
      continue;
    }
    if (step.leaving_row < 1 || step.leaving_row > m) {
      followed = false;
      break;
    }
    int slot = n + 1;
    if (step.kind == TStepKind::auxiliary_in) {
      before_first_phase = lists;
      first_phase_step = static_cast<long>(k);
      lists.free_vars[n + 1] = x0;
      lists.first_phase = true;
    } else {
      slot = lists.slot_of(step.entering_var);
    }
    if (slot == 0) {
      followed = false;
      break;
    }
    std::swap(lists.free_vars[slot], lists.basis[step.leaving_row]);
    if (lists.first_phase && lists.row_of(x0) == 0) {
      for (int j = 1; j <= n; ++j) {
        if (lists.free_vars[j] == x0) lists.free_vars[j] = lists.free_vars[n + 1];
      }
      lists.free_vars[n + 1] = 0;
      lists.first_phase = false;
    }
  }
  if (!followed) {
    // Only the state's lists are left, which name no x0.
    lists = slack_basis_lists(m, n);
    lists.basis = final_basis_;
    std::copy(final_free_vars_.begin(), final_free_vars_.end(), lists.free_vars.begin());
  }
  TAuxiliaryColumn x0_as_added;
  if (lists.first_phase && before_first_phase) {
    // x0 entered with -weight in the relaxed rows of the basis it started from, and 0 in its
    // objective row: as a column of the stored rows, minus the weighted sum of those rows'
    // basic columns, and minus the weighted sum of their costs.
    const std::optional<TStepTableau> start = tableau_of_basis(exact_, *before_first_phase);
    if (!start) return std::nullopt;
    const std::vector<mpq_class> weight = first_phase_weights(*start, first_phase_step);
    x0_as_added.column.assign(m, 0);
    for (int r = 1; r <= m; ++r) {
      if (sgn(weight[r]) == 0) continue;
      const int v = start->basis[r];
      for (int i = 0; i < m; ++i) {
        x0_as_added.column[i] -= weight[r] * stored_column_entry(exact_, v, i);
      }
      if (v <= n) x0_as_added.cost -= weight[r] * exact_.stored_c(v - 1);
    }
  }
  return tableau_of_basis(exact_, lists, x0_as_added);
}
