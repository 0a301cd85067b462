#include "steps/pivot_rules.h"

int rule_entering_var(const TExactProblem& p, const TStepTableau& t, bool bland) {
  const int slots = t.first_phase ? t.vars + 1 : t.vars;
  const int row = t.cost_row();
  int best = 0;
  for (int j = 1; j <= slots; ++j) {
    const int v = t.free_vars[j];
    if (v == 0 || !may_enter(p, v) || sgn(t.at(row, v)) >= 0) continue;
    // Slots in order, so that a later slot of the same cost takes the place.
    if (best == 0 || (bland ? v < best : t.at(row, v) <= t.at(row, best))) best = v;
  }
  return best;
}

int rule_leaving_row(const TStepTableau& t, int var, bool bland) {
  const int b = t.b_col();
  int best = 0;
  mpq_class best_ratio, ratio;
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, var)) <= 0 || sgn(t.at(r, b)) < 0) continue;
    ratio = t.at(r, b) / t.at(r, var);
    if (best != 0) {
      const int order = cmp(ratio, best_ratio);
      if (order > 0) continue;
      if (order == 0) {
        const bool x0_first = t.first_phase && t.basis[best] == t.x0();
        const bool takes_place = t.first_phase && t.basis[r] == t.x0();
        if (x0_first || !(takes_place || (bland && t.basis[r] < t.basis[best]))) continue;
      }
    }
    best = r;
    best_ratio = ratio;
  }
  return best;
}

int negative_basic_row(const TStepTableau& t) {
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, t.b_col())) < 0) return r;
  }
  return 0;
}
