#include "steps/pivot_rules.h"

#include <utility>

namespace {

// Row r of B^-1 B0 over its entry in column `var` against row s's, compared lexicographically:
// negative, 0 or positive. B0's columns are those of its basic variables, by row; both entries
// in `var` are positive, so the quotients compare as cross products.
int lexicographic_order(const TStepTableau& t, int r, int s, int var,
                        const std::vector<int>& run_basis) {
  for (int k = 1; k <= t.rows; ++k) {
    const int v = run_basis[k];
    const int order = cmp(t.at(r, v) * t.at(s, var), t.at(s, v) * t.at(r, var));
    if (order != 0) return order;
  }
  return 0;
}

}  // namespace

int rule_entering_var(const TExactProblem& p, const TStepTableau& t) {
  const int slots = t.first_phase ? t.vars + 1 : t.vars;
  const int row = t.cost_row();
  int best = 0;
  for (int j = 1; j <= slots; ++j) {
    const int v = t.free_vars[j];
    if (v == 0 || !may_enter(p, v) || sgn(t.at(row, v)) >= 0) continue;
    // Slots in order, so that a later slot of the same cost takes the place.
    if (best == 0 || t.at(row, v) <= t.at(row, best)) best = v;
  }
  return best;
}

int rule_leaving_row(const TStepTableau& t, int var, bool* lexicographic) {
  if (lexicographic != nullptr) *lexicographic = false;
  const int b = t.b_col();
  const auto bounds = [&](int r) { return sgn(t.at(r, var)) > 0 && sgn(t.at(r, b)) >= 0; };
  int best = 0;
  mpq_class best_ratio, ratio;
  for (int r = 1; r <= t.rows; ++r) {
    if (!bounds(r)) continue;
    ratio = t.at(r, b) / t.at(r, var);
    if (best != 0) {
      const int order = cmp(ratio, best_ratio);
      if (order > 0) continue;
      // A tie keeps the lower row, unless the later one is x0's in the first phase.
      if (order == 0 && !(t.first_phase && t.basis[r] == t.x0())) continue;
      if (order == 0 && t.basis[best] == t.x0()) continue;
    }
    best = r;
    best_ratio = ratio;
  }
  if (best == 0 || sgn(best_ratio) != 0 || (t.first_phase && t.basis[best] == t.x0())) return best;
  const std::vector<int>& run_basis = t.run_basis.empty() ? t.basis : t.run_basis;
  for (int r = best + 1; r <= t.rows; ++r) {
    if (!bounds(r) || sgn(t.at(r, b)) != 0) continue;
    if (lexicographic != nullptr) *lexicographic = true;
    if (lexicographic_order(t, r, best, var, run_basis) < 0) best = r;
  }
  return best;
}

bool pivot_in_run(TStepTableau& t, int slot, int row, bool priced) {
  const bool in_run = priced && sgn(t.at(row, t.b_col())) == 0;
  // A run begins at the basis this pivot leaves.
  std::vector<int> run_start;
  if (in_run && t.run_basis.empty()) run_start = t.basis;
  if (!pivot_tableau(t, slot, row)) return false;
  if (!in_run) {
    end_degenerate_run(t);
  } else if (!run_start.empty()) {
    t.run_basis = std::move(run_start);
  }
  if (end_first_phase_if_x0_left(t)) end_degenerate_run(t);
  return true;
}

int negative_basic_row(const TStepTableau& t) {
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, t.b_col())) < 0) return r;
  }
  return 0;
}
