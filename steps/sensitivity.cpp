#include "steps/sensitivity.h"

#include "steps/solve_steps.h"

namespace {

// The ratio p/q of two rationals (q not 0) as a fraction of integers left unreduced: a scan over
// a large tableau compares its ratios by cross-multiplying and reduces only the winner's.
struct TRatio {
  mpz_class num;
  mpz_class den;  // > 0

  void set(const mpq_class& p, const mpq_class& q) {
    num = p.get_num() * q.get_den();
    den = p.get_den() * q.get_num();
    if (sgn(den) < 0) {
      num = -num;
      den = -den;
    }
  }
  mpq_class value() const {
    mpq_class v(num, den);
    v.canonicalize();
    return v;
  }
};

// The sign of a - b. The products go into storage that every comparison shares.
int compare(const TRatio& a, const TRatio& b) {
  thread_local mpz_class left, right;
  mpz_mul(left.get_mpz_t(), a.num.get_mpz_t(), b.den.get_mpz_t());
  mpz_mul(right.get_mpz_t(), b.num.get_mpz_t(), a.den.get_mpz_t());
  return cmp(left, right);
}

// The tightest limit on each side of a change delta, and the variable that sets it; among equal
// limits the lowest variable number.
class TLimits {
 public:
  // delta >= ratio, set by `var`.
  void lower(const TRatio& ratio, int var) { take(low_, ratio, var, +1); }
  // delta <= ratio, set by `var`.
  void upper(const TRatio& ratio, int var) { take(high_, ratio, var, -1); }

  // The end of the range that `base` (the number now) moves to, and z there, which moves by
  // `rate` per unit.
  TRangeEnd low_end(const mpq_class& base, const mpq_class& z, const mpq_class& rate) const {
    return end(low_, base, z, rate);
  }
  TRangeEnd high_end(const mpq_class& base, const mpq_class& z, const mpq_class& rate) const {
    return end(high_, base, z, rate);
  }

 private:
  struct Limit {
    bool set = false;
    TRatio ratio;
    int var = 0;
  };

  // Keeps `ratio` when it is tighter: larger for a lower limit (side +1), smaller for an upper.
  static void take(Limit& limit, const TRatio& ratio, int var, int side) {
    if (limit.set) {
      const int order = compare(ratio, limit.ratio) * side;
      if (order < 0 || (order == 0 && var > limit.var)) return;
    }
    limit.set = true;
    limit.ratio = ratio;
    limit.var = var;
  }

  static TRangeEnd end(const Limit& limit, const mpq_class& base, const mpq_class& z,
                       const mpq_class& rate) {
    TRangeEnd e;
    if (!limit.set) return e;
    const mpq_class delta = limit.ratio.value();
    e.finite = true;
    e.value = base + delta;
    e.z = z + rate * delta;
    e.var = limit.var;
    return e;
  }

  Limit low_;
  Limit high_;
};

// An optimal tableau of `p`: the first phase over, every basic value at least 0 (an equality
// row's slack exactly 0), every reduced cost of a variable that may enter at least 0.
bool is_optimal_tableau(const TExactProblem& p, const TStepTableau& t) {
  if (t.first_phase || t.rows != p.rows || t.vars != p.vars) return false;
  for (int r = 1; r <= t.rows; ++r) {
    const int s = sgn(t.at(r, t.b_col()));
    if (s < 0 || (s > 0 && !may_enter(p, t.basis[r]))) return false;
  }
  for (int j = 1; j <= t.vars; ++j) {
    const int v = t.free_vars[j];
    if (may_enter(p, v) && sgn(t.at(t.z_row(), v)) < 0) return false;
  }
  return true;
}

bool is_degenerate(const TExactProblem& p, const TStepTableau& t) {
  for (int r = 1; r <= t.rows; ++r) {
    if (sgn(t.at(r, t.b_col())) == 0) return true;
  }
  for (int j = 1; j <= t.vars; ++j) {
    const int v = t.free_vars[j];
    if (may_enter(p, v) && sgn(t.at(t.z_row(), v)) == 0) return true;
  }
  return false;
}

// Row i's b as stored moves by delta: basic variable x_v = beta + delta * (B^-1 e_i)_r reaches
// 0 at delta = -beta / (B^-1 e_i)_r, a lower limit where the entry is positive and an upper one
// where it is negative; an equality row's basic slack may not move at all.
TRhsRange rhs_range(const TExactProblem& p, const TStepTableau& t, int i, bool greater_equal) {
  const int col = t.vars + i;
  TLimits limits;
  TRatio ratio;
  for (int r = 1; r <= t.rows; ++r) {
    const mpq_class& entry = t.at(r, col);
    if (sgn(entry) == 0) continue;
    const int v = t.basis[r];
    ratio.set(t.at(r, t.b_col()), entry);
    ratio.num = -ratio.num;
    if (!may_enter(p, v)) {
      limits.lower(ratio, v);
      limits.upper(ratio, v);
    } else if (sgn(entry) > 0) {
      limits.lower(ratio, v);
    } else {
      limits.upper(ratio, v);
    }
  }
  const mpq_class stored_b = p.stored_b(i - 1);
  const mpq_class dual = -t.at(t.z_row(), col);  // z per unit of b as stored
  const mpq_class z = t.z();
  TRhsRange range;
  range.row = i;
  range.greater_equal = greater_equal;
  if (!greater_equal) {
    range.b = stored_b;
    range.dual = dual;
    range.low = limits.low_end(stored_b, z, dual);
    range.high = limits.high_end(stored_b, z, dual);
    return range;
  }
  // Typed ">=", stored negated: the typed b moves the other way, its low end is the stored
  // high one.
  range.b = -stored_b;
  range.dual = -dual;
  range.low = limits.high_end(stored_b, z, dual);
  range.high = limits.low_end(stored_b, z, dual);
  for (TRangeEnd* e : {&range.low, &range.high}) {
    if (e->finite) e->value = -e->value;
  }
  return range;
}

// A basic variable's cost moves by delta: the reduced cost d_v - delta * a_rv of each
// non-basic v that may enter reaches 0 at delta = d_v / a_rv, an upper limit where a_rv is
// positive and a lower one where it is negative; z moves by delta times the variable's value.
// A non-basic variable's cost may fall by its reduced cost, where it enters, and rise freely.
TCostRange cost_range(const TExactProblem& p, const TStepTableau& t, int j) {
  TCostRange range;
  range.var = j;
  range.c = p.stored_c(j - 1);
  const mpq_class z = t.z();
  const int r = t.row_of(j);
  range.basic = r != 0;
  if (!range.basic) {
    range.reduced_cost = t.at(t.z_row(), j);
    range.low.finite = true;
    range.low.value = range.c - range.reduced_cost;
    range.low.z = z;
    range.low.var = j;
    return range;
  }
  TLimits limits;
  TRatio ratio;
  for (int slot = 1; slot <= t.vars; ++slot) {
    const int v = t.free_vars[slot];
    if (!may_enter(p, v)) continue;
    const mpq_class& entry = t.at(r, v);
    if (sgn(entry) == 0) continue;
    ratio.set(t.at(t.z_row(), v), entry);
    if (sgn(entry) > 0) {
      limits.upper(ratio, v);
    } else {
      limits.lower(ratio, v);
    }
  }
  const mpq_class& value = t.at(r, t.b_col());
  range.low = limits.low_end(range.c, z, value);
  range.high = limits.high_end(range.c, z, value);
  return range;
}

// Whether `value` lies in the range; out of it, the end it passed.
bool in_range(const TRangeEnd& low, const TRangeEnd& high, const mpq_class& value,
              TWhatIf& what_if) {
  if (low.finite && value < low.value) what_if.passed = -1;
  if (high.finite && value > high.value) what_if.passed = +1;
  what_if.in_range = what_if.passed == 0;
  return what_if.in_range;
}

}  // namespace

std::optional<TSensitivity> sensitivity(const TExactProblem& p, const TStepTableau& t,
                                        const std::vector<bool>& greater_equal) {
  if (!is_optimal_tableau(p, t)) return std::nullopt;
  TSensitivity s;
  s.degenerate = is_degenerate(p, t);
  s.rows.reserve(t.rows);
  for (int i = 1; i <= t.rows; ++i) {
    const bool typed_greater = i < static_cast<int>(greater_equal.size()) && greater_equal[i];
    s.rows.push_back(rhs_range(p, t, i, typed_greater));
  }
  s.costs.reserve(t.vars);
  for (int j = 1; j <= t.vars; ++j) s.costs.push_back(cost_range(p, t, j));
  return s;
}

std::optional<TSensitivity> sensitivity_of(TSolveSteps& steps) {
  if (steps.outcome() != TOutcome::optimum) return std::nullopt;
  const TStepTableau* t = steps.final_tableau();
  if (t == nullptr) return std::nullopt;
  std::vector<bool> greater_equal(steps.rows() + 1, false);
  for (int i = 1; i <= steps.rows(); ++i) greater_equal[i] = steps.greater_equal(i);
  return sensitivity(steps.exact_problem(), *t, greater_equal);
}

TWhatIf what_if_rhs(const TStepTableau& t, const TSensitivity& s, int row, const mpq_class& value) {
  const TRhsRange& range = s.rows[row - 1];
  TWhatIf what_if;
  if (!in_range(range.low, range.high, value, what_if)) return what_if;
  mpq_class delta = value - range.b;
  what_if.z = t.z() + range.dual * delta;
  if (range.greater_equal) delta = -delta;  // as stored
  what_if.values.assign(t.vars + t.rows + 1, 0);
  const int col = t.vars + row;
  for (int r = 1; r <= t.rows; ++r) {
    what_if.values[t.basis[r]] = t.at(r, t.b_col()) + delta * t.at(r, col);
  }
  return what_if;
}

TWhatIf what_if_cost(const TStepTableau& t, const TSensitivity& s, int var,
                     const mpq_class& value) {
  const TCostRange& range = s.costs[var - 1];
  TWhatIf what_if;
  if (!in_range(range.low, range.high, value, what_if)) return what_if;
  what_if.values.assign(t.vars + t.rows + 1, 0);
  for (int r = 1; r <= t.rows; ++r) what_if.values[t.basis[r]] = t.at(r, t.b_col());
  what_if.z = t.z() + (value - range.c) * what_if.values[var];
  return what_if;
}
