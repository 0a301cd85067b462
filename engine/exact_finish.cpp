#include "engine/exact_finish.h"

#include <algorithm>

#include "engine/anti_cycling.h"
#include "engine/exact_linear_solve.h"
#include "engine/problem_state.h"

namespace {

// The tableau of the integral rows in rationals, laid out as the floating-point one: rows
// 1..m, the objective in m+1, the first phase's objective in m+2; column v for variable v
// (slacks n+1..n+m), the right-hand sides in n+m+1, x0 in n+m+2.
class ExactTableau {
 public:
  explicit ExactTableau(const TExactProblem& p)
      : p_(p), m_(p.rows), n_(p.vars), cells_((m_ + 3) * width()), basis_(m_ + 1), slots_(n_ + 2) {
    for (int i = 1; i <= m_; ++i) {
      for (int j = 1; j <= n_; ++j) at(i, j) = p.at(i - 1, j - 1);
      at(i, n_ + i) = 1;
      at(i, rhs()) = p.b[i - 1];
      basis_[i] = n_ + i;
    }
    for (int j = 1; j <= n_; ++j) {
      at(m_ + 1, j) = p.cost[j - 1];
      slots_[j] = j;
    }
  }

  // Makes the tableau that of the given basis (basis[1..m]) and slots (slots[1..n]): B^-1
  // times every column, from one exact factorisation of the basic decision columns over the
  // rows whose slack is not basic. False, leaving the tableau as it was, when the lists are
  // not a basis of the problem or its matrix is singular.
  bool load_basis(const int* basis, const int* slots) {
    std::vector<int> seen(n_ + m_ + 1, 0);
    for (int i = 1; i <= m_; ++i) {
      if (basis[i] < 1 || basis[i] > n_ + m_ || seen[basis[i]]++) return false;
    }
    for (int j = 1; j <= n_; ++j) {
      if (slots[j] < 1 || slots[j] > n_ + m_ || seen[slots[j]]++) return false;
    }
    std::vector<int> decision_rows, tight_rows;  // positions of basic decision variables
    for (int r = 1; r <= m_; ++r) {
      if (basis[r] <= n_) decision_rows.push_back(r);
    }
    for (int i = 0; i < m_; ++i) {
      if (seen[n_ + i + 1] && std::find(basis + 1, basis + m_ + 1, n_ + i + 1) == basis + m_ + 1) {
        tight_rows.push_back(i);
      }
    }
    const int k = static_cast<int>(decision_rows.size());
    if (static_cast<int>(tight_rows.size()) != k) return false;
    TExactLinearSolver solver;
    if (k > 0) {
      std::vector<mpz_class> matrix;
      for (int i : tight_rows) {
        for (int r : decision_rows) matrix.push_back(p_.at(i, basis[r] - 1));
      }
      if (!solver.factor(k, matrix.data())) return false;
    }
    std::vector<mpz_class> column(m_), rhs_part(k), num;
    mpz_class den, entry;
    for (int v = 1; v <= rhs(); ++v) {
      for (int i = 0; i < m_; ++i) column[i] = column_entry(i, v);
      for (int a = 0; a < k; ++a) rhs_part[a] = column[tight_rows[a]];
      num.assign(k, 0);
      den = 1;
      if (k > 0 && !solver.solve(rhs_part.data(), false, num, den)) return false;
      for (int a = 0; a < k; ++a) at(decision_rows[a], v) = mpq_class(num[a], den);
      for (int r = 1; r <= m_; ++r) {
        if (basis[r] <= n_) continue;
        const int i = basis[r] - n_ - 1;  // a basic slack's row keeps what B^-1 leaves of it
        entry = column[i] * den;
        for (int a = 0; a < k; ++a) entry -= p_.at(i, basis[decision_rows[a]] - 1) * num[a];
        at(r, v) = mpq_class(entry, den);
      }
      mpq_class cost = v <= n_ ? mpq_class(p_.cost[v - 1]) : mpq_class(0);
      for (int a = 0; a < k; ++a)
        cost -= p_.cost[basis[decision_rows[a]] - 1] * at(decision_rows[a], v);
      at(objective_row(), v) = cost;
    }
    for (int r = 1; r <= m_; ++r) {
      for (int v = 1; v <= rhs(); ++v) at(r, v).canonicalize();
    }
    for (int v = 1; v <= rhs(); ++v) at(objective_row(), v).canonicalize();
    std::copy(basis + 1, basis + m_ + 1, basis_.begin() + 1);
    std::copy(slots + 1, slots + n_ + 1, slots_.begin() + 1);
    return true;
  }

  int rhs() const { return n_ + m_ + 1; }
  int x0() const { return n_ + m_ + 2; }
  int objective_row() const { return m_ + 1; }
  int phase_row() const { return m_ + 2; }
  mpq_class& at(int i, int v) { return cells_[static_cast<size_t>(i) * width() + v]; }
  const mpq_class& at(int i, int v) const { return cells_[static_cast<size_t>(i) * width() + v]; }
  int basic(int i) const { return basis_[i]; }
  int slot_var(int slot) const { return slots_[slot]; }

  bool may_enter(int v) const { return v <= n_ || v > n_ + m_ || !p_.equality[v - n_ - 1]; }

  int row_of(int v) const {
    for (int i = 1; i <= m_; ++i) {
      if (basis_[i] == v) return i;
    }
    return 0;
  }
  int slot_of(int v, int slots) const {
    for (int j = 1; j <= slots; ++j) {
      if (slots_[j] == v) return j;
    }
    return 0;
  }

  // Exchanges the variable of `slot` with the basic variable of `row` and clears its column
  // from rows 1..last_row.
  void pivot(int slot, int row, int last_row) {
    const int v = slots_[slot];
    slots_[slot] = basis_[row];
    basis_[row] = v;
    const mpq_class e = at(row, v);
    std::vector<int> nonzero;
    for (int j = 1; j <= x0(); ++j) {
      if (sgn(at(row, j)) != 0) {
        at(row, j) /= e;
        nonzero.push_back(j);
      }
    }
    mpq_class factor;
    for (int i = 1; i <= last_row; ++i) {
      if (i == row || sgn(at(i, v)) == 0) continue;
      factor = at(i, v);
      for (int j : nonzero) at(i, j) -= factor * at(row, j);
    }
  }

  // The entering slot among 1..slots by the method's rule on cost_row: the most negative
  // cost, ties to the higher slot; under Bland's rule the lowest variable number.
  int entering_slot(int cost_row, int slots, bool bland) const {
    int best = 0;
    for (int j = 1; j <= slots; ++j) {
      const int v = slots_[j];
      if (!may_enter(v) || sgn(at(cost_row, v)) >= 0) continue;
      const bool better =
          best == 0 || (bland ? v < slots_[best] : at(cost_row, v) <= at(cost_row, slots_[best]));
      if (better) best = j;
    }
    return best;
  }

  // The ratio test for variable v: the smallest quotient, ties to the lowest row (Bland: the
  // lowest basic variable), a row of preferred_var that ties taking the place. 0: unbounded.
  int leaving_row(int v, bool bland, int preferred_var, bool& degenerate) const {
    int best = 0;
    mpq_class best_quotient, quotient;
    for (int i = 1; i <= m_; ++i) {
      if (sgn(at(i, v)) <= 0) continue;
      quotient = at(i, rhs()) / at(i, v);
      const int side = best == 0 ? -1 : cmp(quotient, best_quotient);
      const bool tie_wins = side == 0 && ((bland && basis_[i] < basis_[best]) ||
                                          (basis_[i] == preferred_var && preferred_var != 0));
      if (side < 0 || tie_wins) {
        best = i;
        best_quotient = quotient;
      }
    }
    degenerate = best != 0 && sgn(best_quotient) == 0;
    return best;
  }

  void add_auxiliary_variable() {
    for (int i = 1; i <= m_; ++i) at(i, x0()) = sgn(at(i, rhs())) < 0 ? -1 : 0;
    for (int j = 1; j <= x0(); ++j) at(phase_row(), j) = 0;
    at(phase_row(), x0()) = 1;
    slots_[n_ + 1] = x0();
  }

  // Takes x0, at level 0, out of the basis and the slots.
  void drop_auxiliary_variable() {
    if (const int row = row_of(x0()); row != 0) {
      int slot = 0;
      for (int pass = 0; pass < 2 && slot == 0; ++pass) {
        for (int j = 1; j <= n_ + 1 && slot == 0; ++j) {
          const int v = slots_[j];
          if (v != x0() && sgn(at(row, v)) != 0 && (pass == 1 || may_enter(v))) slot = j;
        }
      }
      pivot(slot, row, phase_row());
    }
    if (const int slot = slot_of(x0(), n_); slot != 0) slots_[slot] = slots_[n_ + 1];
  }

  int most_negative_rhs_row() const {
    int worst = 0;
    for (int i = 1; i <= m_; ++i) {
      if (sgn(at(i, rhs())) < 0 && (worst == 0 || at(i, rhs()) < at(worst, rhs()))) worst = i;
    }
    return worst;
  }

  mpq_class value_of(int v) const {
    const int row = row_of(v);
    return row == 0 ? mpq_class(0) : at(row, rhs());
  }

  // The lists of the state name no x0: a basic x0 gives its row to the variable of slot n+1.
  void write_lists() const {
    for (int i = 1; i <= m_; ++i)
      problem.basis_vars[i] = basis_[i] == x0() ? slots_[n_ + 1] : basis_[i];
    for (int j = 1; j <= n_; ++j) problem.free_vars[j] = slots_[j];
  }

 private:
  int width() const { return n_ + m_ + 3; }
  // Row i of the starting tableau's column v: the integral rows, unit slacks, b.
  mpz_class column_entry(int i, int v) const {
    if (v <= n_) return p_.at(i, v - 1);
    if (v <= n_ + m_) return v - n_ - 1 == i ? 1 : 0;
    return p_.b[i];
  }
  const TExactProblem& p_;
  int m_, n_;
  std::vector<mpq_class> cells_;
  std::vector<int> basis_;
  std::vector<int> slots_;
};

// Rationals over their least common denominator.
TRationalVector shared_denominator(const std::vector<mpq_class>& values) {
  TRationalVector v;
  for (const mpq_class& q : values)
    mpz_lcm(v.denominator.get_mpz_t(), v.denominator.get_mpz_t(), q.get_den_mpz_t());
  v.numerators.resize(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    v.numerators[k] = values[k].get_num() * (v.denominator / values[k].get_den());
  }
  return v;
}

class ExactMethod {
 public:
  explicit ExactMethod(const TExactProblem& p) : p_(p), t_(p), m_(p.rows), n_(p.vars) {}

  TCertificate run() {
    // The loop's basis as it stands when it is one; else the slack basis, with as much of the
    // loop's basis pivoted in as is nonsingular.
    const bool loaded = t_.load_basis(problem.basis_vars, problem.free_vars);
    if (const int row = pivot_out_equality_slacks(); row != 0) return farkas_of_row(row);
    if (!loaded) take_basis_of_loop();
    if (t_.most_negative_rhs_row() != 0) {
      if (const int row = first_phase(); row != 0) return farkas_of_row(row);
    }
    return second_phase();
  }

 private:
  // Equality rows' slacks leave on the first nonzero entry of a variable that may enter;
  // returns a row that reads 0 = b with b not 0.
  int pivot_out_equality_slacks() {
    for (int i = 1; i <= m_; ++i) {
      if (!p_.equality[i - 1]) continue;
      const int row = t_.row_of(n_ + i);
      if (row == 0) continue;
      int slot = 0;
      for (int j = 1; j <= n_ && slot == 0; ++j) {
        const int v = t_.slot_var(j);
        if (t_.may_enter(v) && sgn(t_.at(row, v)) != 0) slot = j;
      }
      if (slot != 0) {
        t_.pivot(slot, row, t_.objective_row());
      } else if (sgn(t_.at(row, t_.rhs())) != 0) {
        return row;
      }
    }
    return 0;
  }

  // The loop's basic decision variables pivot in where a slack the loop had left is basic;
  // one that finds no such row with a nonzero entry is dependent and stays out.
  void take_basis_of_loop() {
    std::vector<bool> in_loop_basis(n_ + m_ + 1, false);
    for (int i = 1; i <= m_; ++i) {
      const int v = problem.basis_vars[i];
      if (v >= 1 && v <= n_ + m_) in_loop_basis[v] = true;
    }
    for (int v = 1; v <= n_; ++v) {
      const int slot = t_.slot_of(v, n_);
      if (!in_loop_basis[v] || slot == 0) continue;
      for (int i = 1; i <= m_; ++i) {
        const int leaving = t_.basic(i);
        if (leaving > n_ && !in_loop_basis[leaving] && sgn(t_.at(i, v)) != 0) {
          t_.pivot(slot, i, t_.objective_row());
          break;
        }
      }
    }
  }

  // Minimises x0 over the rows it relaxes; returns x0's row when it stays above 0.
  int first_phase() {
    t_.add_auxiliary_variable();
    t_.pivot(n_ + 1, t_.most_negative_rhs_row(), t_.phase_row());
    run_method(t_.phase_row(), n_ + 1, t_.x0(), t_.phase_row());
    const int row = t_.row_of(t_.x0());
    if (row != 0 && sgn(t_.at(row, t_.rhs())) > 0) return row;
    t_.drop_auxiliary_variable();
    return 0;
  }

  // Pivots by the method's rules on cost_row until no cost is negative (returns 0) or no row
  // bounds the entering variable (returns it).
  int run_method(int cost_row, int slots, int preferred_var, int last_row) {
    int degenerate_run = 0;
    for (;;) {
      const bool bland = degenerate_run >= kDegenerateRunBeforeBland;
      const int slot = t_.entering_slot(cost_row, slots, bland);
      if (slot == 0) return 0;
      const int v = t_.slot_var(slot);
      bool degenerate = false;
      const int row = t_.leaving_row(v, bland, preferred_var, degenerate);
      if (row == 0) return v;
      t_.pivot(slot, row, last_row);
      degenerate_run = degenerate ? degenerate_run + 1 : 0;
    }
  }

  TCertificate second_phase() {
    const int unbounded = run_method(t_.objective_row(), n_, 0, t_.objective_row());
    t_.write_lists();
    TCertificate cert;
    cert.x = point();
    if (unbounded != 0) {
      cert.outcome = TOutcome::unbounded;
      cert.ray = ray_along(unbounded);
      return cert;
    }
    cert.outcome = TOutcome::optimum;
    // Under each slack the objective row holds cost_factor times minus its row's multiplier.
    std::vector<mpq_class> y(m_);
    for (int i = 0; i < m_; ++i) y[i] = -t_.at(t_.objective_row(), n_ + i + 1) / p_.cost_factor;
    cert.y = shared_denominator(y);
    return cert;
  }

  TRationalVector point() const {
    std::vector<mpq_class> x(n_);
    for (int j = 0; j < n_; ++j) x[j] = t_.value_of(j + 1);
    return shared_denominator(x);
  }

  // Along v's column: v rises by 1, each basic variable falls by its entry.
  TRationalVector ray_along(int v) const {
    std::vector<mpq_class> r(n_);
    if (v <= n_) r[v - 1] = 1;
    for (int i = 1; i <= m_; ++i) {
      if (t_.basic(i) <= n_) r[t_.basic(i) - 1] = -t_.at(i, v);
    }
    return shared_denominator(r);
  }

  // The row of B^-1 (the slack block) of a row that proves infeasibility: x0 above 0 after the
  // first phase, or an equality row that reads 0 = b; signed so that u.b < 0.
  TCertificate farkas_of_row(int row) {
    t_.write_lists();
    std::vector<mpq_class> u(m_);
    const int sign = sgn(t_.at(row, t_.rhs())) > 0 ? -1 : 1;
    for (int i = 0; i < m_; ++i) u[i] = sign * t_.at(row, n_ + i + 1);
    TCertificate cert;
    cert.outcome = TOutcome::infeasible;
    cert.y = shared_denominator(u);
    return cert;
  }

  const TExactProblem& p_;
  ExactTableau t_;
  int m_, n_;
};

}  // namespace

TCertificate exact_finish(const TExactProblem& exact) { return ExactMethod(exact).run(); }
