#include "exact/exact_finish.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "exact/anti_cycling.h"
#include "exact/basis_systems.h"

namespace {

// A column of the integral rows' system [A I x0] and the rational vectors of one basis: each
// over its own positive denominator.
struct Shared {
  std::vector<mpz_class> num;
  mpz_class den = 1;
};

class ExactMethod {
 public:
  ExactMethod(const TExactProblem& p, TExactBasis& start, TExactStepSink record_step)
      : p_(p),
        lists_(start),
        record_step_(record_step),
        m_(p.rows),
        n_(p.vars),
        x0_(n_ + m_ + 2),
        basis_(m_ + 1),
        slots_(n_ + 2),
        x0_column_(m_) {}

  void run() {
    start_from_loop_basis();
    if (const int row = pivot_out_equality_slacks(); row != 0) {
      return propose_infeasible(row);
    }
    if (!values_feasible()) {
      if (const int row = first_phase(); row != 0) return propose_infeasible(row);
    }
    const int unbounded = run_method(/*first_phase=*/false);
    write_lists();
    if (unbounded != 0) {
      lists_.outcome = TOutcome::unbounded;
      lists_.unbounded_var = unbounded;
    } else {
      lists_.outcome = TOutcome::optimum;
    }
  }

 private:
  // --- columns ---------------------------------------------------------------------------
  bool is_slack(int v) const { return v > n_ && v <= n_ + m_; }
  bool may_enter(int v) const { return !is_slack(v) || !p_.equality[v - n_ - 1]; }

  // Row i of variable v's column, or of b for v = 0.
  mpz_class entry(int i, int v) const {
    if (v == 0) return p_.b[i];
    if (v <= n_) return p_.at(i, v - 1);
    if (v == x0_) return x0_column_[i];
    return v - n_ - 1 == i ? 1 : 0;
  }

  mpz_class cost(int v) const {
    if (phase_one_) return v == x0_ ? 1 : 0;
    return v <= n_ ? p_.cost[v - 1] : mpz_class(0);
  }

  // --- the basis and its systems ---------------------------------------------------------
  // Splits the basis into its structural positions (decision variables and x0) and the rows
  // whose slack is not basic, and factors the square system between them.
  bool factor() {
    systems_.split(n_, m_, basis_.data());
    return systems_.factor([this](int i, int v) { return entry(i, v); },
                           [this](int v) -> const mpz_class* {
                             return v <= n_ && !p_.column_factor.empty() ? &p_.column_factor[v - 1]
                                                                         : nullptr;
                           });
  }

  // The basis's system for rhs_, B.u = rhs_ or B^T.u = rhs_.
  void solve_rhs(bool transposed, Shared& part) {
    systems_.solve(transposed, [this](int a) -> const mpz_class& { return rhs_[a]; });
    part.num = systems_.solution();
    part.den = systems_.denominator();
  }

  // B^-1 times v's column (v = 0: b), by position.
  void solve_column(int v, Shared& out) {
    const std::vector<int>& structural = systems_.structural_rows();
    const std::vector<int>& tight = systems_.tight();
    const int k = systems_.order();
    rhs_.resize(k);
    for (int a = 0; a < k; ++a) rhs_[a] = entry(tight[a], v);
    Shared part;
    solve_rhs(false, part);
    out.den = part.den;
    out.num.assign(m_ + 1, 0);
    for (int a = 0; a < k; ++a) out.num[structural[a]] = part.num[a];
    for (int r = 1; r <= m_; ++r) {
      if (!is_slack(basis_[r])) continue;
      // A basic slack keeps what the structural columns leave of its row.
      const int i = basis_[r] - n_ - 1;
      mpz_class& value = out.num[r];
      value = entry(i, v) * out.den;
      for (int a = 0; a < k; ++a) value -= entry(i, basis_[structural[a]]) * part.num[a];
    }
  }

  // The multipliers y (by row) with y^T B = the basic costs: 0 on rows of basic slacks.
  void solve_multipliers(Shared& y) {
    const std::vector<int>& tight = systems_.tight();
    const int k = systems_.order();
    rhs_.resize(k);
    for (int a = 0; a < k; ++a) rhs_[a] = cost(systems_.structural_vars()[a]);
    Shared part;
    solve_rhs(true, part);
    y.den = part.den;
    y.num.assign(m_, 0);
    for (int a = 0; a < k; ++a) y.num[tight[a]] = part.num[a];
  }

  // The reduced cost of v times y's denominator. A slack's is that of the stored row's own
  // slack, as the floating-point tableau prices it: the integral row's times its factor.
  mpq_class reduced_cost(int v, const Shared& y) const {
    mpz_class d = cost(v) * y.den;
    for (int i : systems_.tight()) d -= y.num[i] * entry(i, v);
    if (is_slack(v)) return d * p_.row_factor[v - n_ - 1];
    return mpq_class(d);
  }

  // --- the method's rules ----------------------------------------------------------------
  // The entering slot: the most negative reduced cost, ties to the higher slot. 0 when none is
  // negative.
  int entering_slot(int slots) {
    Shared y;
    solve_multipliers(y);
    int best = 0;
    mpq_class best_cost;
    for (int j = 1; j <= slots; ++j) {
      const int v = slots_[j];
      if (!may_enter(v)) continue;
      const mpq_class d = reduced_cost(v, y);
      if (sgn(d) >= 0) continue;
      if (best == 0 || d <= best_cost) {
        best = j;
        best_cost = d;
      }
    }
    return best;
  }

  // -1 or 1 as row r's row of B^-1 B0 over its entry d_r in the entering column is
  // lexicographically below or above row s's (never level: B^-1 B0 is nonsingular), B0 the
  // basis at which the run of degenerate pivots began. Entry v of a tableau row is
  // u.num . (v's column) / u.den.
  int lexicographic_side(int r, const Shared& u_r, int s, const Shared& u_s,
                         const Shared& d) const {
    for (int k = 1; k <= m_; ++k) {
      const int v = run_basis_[k];
      const mpz_class left = row_entry(u_r, v) * u_s.den * d.num[s];
      const mpz_class right = row_entry(u_s, v) * u_r.den * d.num[r];
      if (const int side = cmp(left, right); side != 0) return side < 0 ? -1 : 1;
    }
    return 0;
  }

  // The ratio test on the column `d` of the entering variable: the smallest value / entry
  // among positive entries, ties to the lowest row, a row of x0 that ties taking the place;
  // between rows at level 0 the lexicographic rule of anti_cycling.h (`lexicographic` says it
  // broke a tie). 0 when no entry is positive.
  int leaving_row(const Shared& d, bool& degenerate, bool& lexicographic) {
    int best = 0;
    for (int r = 1; r <= m_; ++r) {
      if (sgn(d.num[r]) <= 0) continue;
      // value_r / d_r against value_best / d_best, both denominators positive and shared.
      const int side =
          best == 0 ? -1 : cmp(values_.num[r] * d.num[best], values_.num[best] * d.num[r]);
      if (side < 0 || (side == 0 && basis_[r] == x0_)) best = r;
    }
    degenerate = best != 0 && sgn(values_.num[best]) == 0;
    lexicographic = false;
    if (!degenerate || basis_[best] == x0_) return best;
    if (degenerate_run_ == 0) run_basis_ = basis_;  // a run begins at this basis
    Shared u_best;
    bool have_best = false;
    for (int r = best + 1; r <= m_; ++r) {
      if (sgn(d.num[r]) <= 0 || sgn(values_.num[r]) != 0) continue;
      lexicographic = true;
      if (!have_best) {
        tableau_row(best, u_best);
        have_best = true;
      }
      Shared u_r;
      tableau_row(r, u_r);
      if (lexicographic_side(r, u_r, best, u_best, d) < 0) {
        best = r;
        u_best = std::move(u_r);
      }
    }
    return best;
  }

  void exchange(int slot, int row) { std::swap(slots_[slot], basis_[row]); }

  // Pivots by the rules until no reduced cost is negative (returns 0) or no row bounds the
  // entering variable (returns it). The basis stays nonsingular: every pivot is on a nonzero.
  int run_method(bool first_phase) {
    phase_one_ = first_phase;
    const int slots = first_phase ? n_ + 1 : n_;
    degenerate_run_ = 0;
    for (;;) {
      factor();
      solve_column(0, values_);
      const int slot = entering_slot(slots);
      if (slot == 0) return 0;
      Shared d;
      solve_column(slots_[slot], d);
      bool degenerate = false;
      bool lexicographic = false;
      const int row = leaving_row(d, degenerate, lexicographic);
      if (row == 0) return slots_[slot];
      record_step_(first_phase ? TStepKind::first_phase : TStepKind::second_phase, slots_[slot],
                   row, lexicographic);
      exchange(slot, row);
      degenerate_run_ = degenerate ? degenerate_run_ + 1 : 0;
      if (first_phase && !contains(x0_)) return 0;  // x0 left: the basis is feasible
    }
  }

  bool contains(int v) const {
    return std::find(basis_.begin() + 1, basis_.end(), v) != basis_.end();
  }

  // --- the start ---------------------------------------------------------------------------
  // The loop's lists when they form a nonsingular basis; otherwise the slack basis, into which
  // each of the loop's basic decision variables pivots where a slack the loop had left is
  // basic and its entry there is not 0.
  void start_from_loop_basis() {
    // Lists too short name no basis: their missing places read 0.
    if (lists_.basic.size() < basis_.size()) lists_.basic.resize(basis_.size(), 0);
    if (lists_.nonbasic.size() < slots_.size()) lists_.nonbasic.resize(slots_.size(), 0);
    std::vector<int> seen(n_ + m_ + 1, 0);
    bool lists_valid = true;
    for (int r = 1; r <= m_ && lists_valid; ++r) {
      const int v = lists_.basic[r];
      lists_valid = v >= 1 && v <= n_ + m_ && seen[v]++ == 0;
    }
    for (int j = 1; j <= n_ && lists_valid; ++j) {
      const int v = lists_.nonbasic[j];
      lists_valid = v >= 1 && v <= n_ + m_ && seen[v]++ == 0;
    }
    if (lists_valid) {
      std::copy(lists_.basic.begin() + 1, lists_.basic.begin() + m_ + 1, basis_.begin() + 1);
      std::copy(lists_.nonbasic.begin() + 1, lists_.nonbasic.begin() + n_ + 1, slots_.begin() + 1);
      if (factor()) return;
    }
    std::vector<bool> in_loop_basis(n_ + m_ + 1, false);
    for (int r = 1; r <= m_; ++r) {
      const int v = lists_.basic[r];
      if (v >= 1 && v <= n_ + m_) in_loop_basis[v] = true;
    }
    record_step_(TStepKind::exact_restart, 0, 0, false);
    for (int r = 1; r <= m_; ++r) basis_[r] = n_ + r;
    for (int j = 1; j <= n_; ++j) slots_[j] = j;
    for (int j = 1; j <= n_; ++j) {
      if (!in_loop_basis[j]) continue;
      factor();
      Shared d;
      solve_column(j, d);
      for (int r = 1; r <= m_; ++r) {
        const int leaving = basis_[r];
        if (is_slack(leaving) && !in_loop_basis[leaving] && sgn(d.num[r]) != 0) {
          record_step_(TStepKind::loop_basis_in, j, r, false);
          exchange(j, r);  // slot j holds x_j: the decision variables have not moved yet
          break;
        }
      }
    }
    factor();
  }

  // Row r of B^-1 (the multipliers that read row r of the tableau), by row.
  void tableau_row(int r, Shared& u) {
    const std::vector<int>& structural = systems_.structural_rows();
    const std::vector<int>& tight = systems_.tight();
    const int k = systems_.order();
    u.num.assign(m_, 0);
    u.den = 1;
    Shared part;
    if (is_slack(basis_[r])) {
      // e_i minus what the structural columns carry into it.
      const int i = basis_[r] - n_ - 1;
      rhs_.resize(k);
      for (int a = 0; a < k; ++a) rhs_[a] = entry(i, basis_[structural[a]]);
      solve_rhs(true, part);
      u.den = part.den;
      u.num[i] = part.den;
      for (int a = 0; a < k; ++a) u.num[tight[a]] = -part.num[a];
      return;
    }
    rhs_.assign(k, 0);
    const int b =
        static_cast<int>(std::find(structural.begin(), structural.end(), r) - structural.begin());
    rhs_[b] = 1;
    solve_rhs(true, part);
    u.den = part.den;
    for (int a = 0; a < k; ++a) u.num[tight[a]] = part.num[a];
  }

  mpz_class row_entry(const Shared& u, int v) const {
    mpz_class sum = 0;
    for (int i = 0; i < m_; ++i) {
      if (sgn(u.num[i]) != 0) sum += u.num[i] * entry(i, v);
    }
    return sum;
  }

  // Equality rows' slacks leave the basis on the first variable that may enter with a nonzero
  // entry in their row; returns a row that reads 0 = b with b not 0.
  int pivot_out_equality_slacks() {
    for (int i = 0; i < m_; ++i) {
      if (!p_.equality[i]) continue;
      const int row = static_cast<int>(std::find(basis_.begin() + 1, basis_.end(), n_ + i + 1) -
                                       basis_.begin());
      if (row > m_) continue;
      factor();
      Shared u;
      tableau_row(row, u);
      int slot = 0;
      for (int j = 1; j <= n_ && slot == 0; ++j) {
        if (may_enter(slots_[j]) && sgn(row_entry(u, slots_[j])) != 0) slot = j;
      }
      if (slot != 0) {
        record_step_(TStepKind::equality_slack_out, slots_[slot], row, false);
        exchange(slot, row);
      } else if (sgn(row_entry(u, 0)) != 0) {
        return row;
      }
    }
    factor();
    return 0;
  }

  bool values_feasible() {
    solve_column(0, values_);
    for (int r = 1; r <= m_; ++r) {
      if (sgn(values_.num[r]) < 0) return false;
    }
    return true;
  }

  // x0's column is minus the sum of the basic columns of the rows below zero, so that it reads
  // -1 there in the basis's tableau; entering on the most negative row makes every value
  // non-negative. Then minimise x0; returns its row when it stays above 0.
  int first_phase() {
    solve_column(0, values_);
    int worst = 0;
    for (int i = 0; i < m_; ++i) x0_column_[i] = 0;
    for (int r = 1; r <= m_; ++r) {
      if (sgn(values_.num[r]) >= 0) continue;
      for (int i = 0; i < m_; ++i) x0_column_[i] -= entry(i, basis_[r]);
      if (worst == 0 || values_.num[r] < values_.num[worst]) worst = r;
    }
    slots_[n_ + 1] = x0_;
    record_step_(TStepKind::auxiliary_in, x0_, worst, false);
    exchange(n_ + 1, worst);
    run_method(/*first_phase=*/true);
    phase_one_ = false;
    const int row =
        static_cast<int>(std::find(basis_.begin() + 1, basis_.end(), x0_) - basis_.begin());
    if (row <= m_) {
      factor();
      solve_column(0, values_);
      if (sgn(values_.num[row]) > 0) return row;
      drop_basic_x0(row);
    }
    if (const auto slot = std::find(slots_.begin() + 1, slots_.begin() + n_ + 1, x0_);
        slot != slots_.begin() + n_ + 1) {
      *slot = slots_[n_ + 1];
    }
    factor();
    return 0;
  }

  // x0 basic at level 0 leaves on a nonzero entry of its row, one that may enter if any.
  void drop_basic_x0(int row) {
    Shared u;
    tableau_row(row, u);
    int slot = 0;
    for (int pass = 0; pass < 2 && slot == 0; ++pass) {
      for (int j = 1; j <= n_ + 1 && slot == 0; ++j) {
        const int v = slots_[j];
        if (v != x0_ && (pass == 1 || may_enter(v)) && sgn(row_entry(u, v)) != 0) slot = j;
      }
    }
    record_step_(TStepKind::auxiliary_out, slots_[slot], row, false);
    exchange(slot, row);
  }

  void propose_infeasible(int row) {
    write_lists();
    lists_.outcome = TOutcome::infeasible;
    lists_.infeasible_row = row;
  }

  // x0 stays in the lists only as the proving row's variable; the certificate skips that row.
  void write_lists() const {
    for (int r = 1; r <= m_; ++r) lists_.basic[r] = basis_[r];
    for (int j = 1; j <= n_ + 1; ++j) lists_.nonbasic[j] = slots_[j];
  }

  const TExactProblem& p_;
  TExactBasis& lists_;  // the loop's lists in, the final basis out
  const TExactStepSink record_step_;
  const int m_, n_, x0_;
  std::vector<int> basis_, slots_;
  std::vector<mpz_class> x0_column_;
  bool phase_one_ = false;
  // Pivots in a row that left the objective where it was, and the basis where they began.
  int degenerate_run_ = 0;
  std::vector<int> run_basis_;
  TBasisSystems systems_;
  std::vector<mpz_class> rhs_;
  Shared values_;
};

}  // namespace

void exact_finish(const TExactProblem& exact, TExactBasis& basis, TExactStepSink record_step) {
  ExactMethod(exact, basis, record_step).run();
}
