/*
 * Keeps simplex tableaux in exact fractions, changes them by pivots or computes one straight from
 * a basis. Columns belong to variables and never move: a pivot exchanges two variables between
 * basis and free_vars and rewrites the rows. begin_first_phase() must run before x0 is pivoted in,
 * and end_first_phase_if_x0_left() drops x0 once it is out of the basis. tableau_of_basis() needs
 * only the lists, not the pivots that led to them.
 */
#include "steps/step_tableau.h"

#include <algorithm>
#include <utility>

int TStepTableau::row_of(int var) const {
  for (int r = 1; r <= rows; ++r) {
    if (basis[r] == var) return r;
  }
  return 0;
}

// The search includes the extra slot vars + 1, where x0 waits as the first phase begins. That slot
// holds 0 when unused, so var must not be 0.
int TStepTableau::slot_of(int var) const {
  for (int j = 1; j < static_cast<int>(free_vars.size()); ++j) {
    if (free_vars[j] == var) return j;
  }
  return 0;
}

mpq_class TStepTableau::value(int var) const {
  const int r = row_of(var);
  return r == 0 ? mpq_class(0) : at(r, b_col());
}

TStepTableau starting_tableau(const TExactProblem& p) {
  TStepTableau t;
  t.rows = p.rows;
  t.vars = p.vars;
  const int m = t.rows;
  const int n = t.vars;
  // The first phase's row and x0's column get their room now, so begin_first_phase() needs no
  // resizing: 2 rows and 3 variables give 4 * 7 = 28 cells.
  t.cells.assign(static_cast<size_t>(m + 2) * static_cast<size_t>(t.x0()), 0);
  t.basis.assign(m + 1, 0);
  t.free_vars.assign(n + 2, 0);
  for (int r = 1; r <= m; ++r) t.basis[r] = n + r;
  for (int j = 1; j <= n; ++j) t.free_vars[j] = j;
  for (int i = 1; i <= m; ++i) {
    for (int j = 1; j <= n; ++j) t.at(i, j) = p.stored_a(i - 1, j - 1);
    t.at(i, n + i) = 1;
    t.at(i, t.b_col()) = p.stored_b(i - 1);
  }
  for (int j = 1; j <= n; ++j) t.at(t.z_row(), j) = p.stored_c(j - 1);
  return t;
}

// Bars only the slack of an equality row, which has to stay 0. Decision variables give i below 1
// and x0 gives i above p.rows, so both pass before the array is read.
bool may_enter(const TExactProblem& p, int var) {
  const int i = var - p.vars;  // the row of a slack
  return i < 1 || i > p.rows || !p.equality[i - 1];
}

bool pivot_tableau(TStepTableau& t, int slot, int row) {
  const int col = t.free_vars[slot];
  // A copy, because dividing the row turns this very cell into 1 while later cells still need the
  // old value.
  const mpq_class element = t.at(row, col);
  if (sgn(element) == 0) return false;
  std::swap(t.free_vars[slot], t.basis[row]);
  const int last_row = t.first_phase ? t.phase_row() : t.z_row();
  const int last_col = t.first_phase ? t.x0() : t.b_col();
  // Only these columns change in the other rows. With a pivot row entry of 6 / 2 = 3 and a factor
  // of 4, an entry 10 becomes 10 - 4 * 3 = -2.
  std::vector<int> nonzero;
  for (int j = 1; j <= last_col; ++j) {
    if (sgn(t.at(row, j)) == 0) continue;
    t.at(row, j) /= element;
    if (j != col) nonzero.push_back(j);
  }
  for (int i = 1; i <= last_row; ++i) {
    if (i == row || sgn(t.at(i, col)) == 0) continue;
    const mpq_class factor = t.at(i, col);
    for (int j : nonzero) t.at(i, j) -= factor * t.at(row, j);
    t.at(i, col) = 0;
  }
  return true;
}

std::vector<mpq_class> rows_below_zero(const TStepTableau& t) {
  std::vector<mpq_class> weight(t.rows + 1, 0);
  for (int r = 1; r <= t.rows; ++r) weight[r] = sgn(t.at(r, t.b_col())) < 0 ? 1 : 0;
  return weight;
}

void begin_first_phase(TStepTableau& t, const std::vector<mpq_class>& weight) {
  const int x0 = t.x0();
  // A relaxed row then reads basic = b + weight * x0: at b = -5 and weight 1 it reaches 0 once x0
  // is 5.
  for (int r = 1; r <= t.rows; ++r) t.at(r, x0) = -weight[r];
  for (int j = 1; j <= x0; ++j) t.at(t.phase_row(), j) = 0;
  t.at(t.phase_row(), x0) = 1;
  t.at(t.z_row(), x0) = 0;
  t.free_vars[t.vars + 1] = x0;
  t.first_phase = true;
}

bool end_first_phase_if_x0_left(TStepTableau& t) {
  const int x0 = t.x0();
  if (!t.first_phase || t.row_of(x0) != 0) return false;
  const int n = t.vars;
  // If x0 left into an ordinary slot, the variable in the extra slot moves there, so that slots 1
  // to n hold all free variables again. If x0 is in the extra slot itself, clearing that is
  // enough.
  for (int j = 1; j <= n; ++j) {
    if (t.free_vars[j] == x0) t.free_vars[j] = t.free_vars[n + 1];
  }
  t.free_vars[n + 1] = 0;
  t.first_phase = false;
  for (int i = 1; i <= t.phase_row(); ++i) t.at(i, x0) = 0;
  for (int j = 1; j <= x0; ++j) t.at(t.phase_row(), j) = 0;
  return true;
}

namespace {

// The rows of the tableau as integers: each row times the least common multiple of its
// denominators, which is kept to read the row back.
struct IntegralRows {
  int width = 0;
  std::vector<mpz_class> entries;
  std::vector<mpz_class> scale;  // by row, from 1
  mpz_class& at(int row, int col) {
    return entries[static_cast<size_t>(row - 1) * static_cast<size_t>(width) +
                   static_cast<size_t>(col - 1)];
  }
};

IntegralRows integral_rows(const TStepTableau& t, int last_row, int last_col) {
  IntegralRows rows;
  rows.width = last_col;
  rows.entries.assign(static_cast<size_t>(last_row) * static_cast<size_t>(last_col), 0);
  rows.scale.assign(last_row + 1, 1);
  for (int i = 1; i <= last_row; ++i) {
    mpz_class& l = rows.scale[i];
    for (int j = 1; j <= last_col; ++j)
      mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), t.at(i, j).get_den_mpz_t());
    for (int j = 1; j <= last_col; ++j) {
      const mpq_class& q = t.at(i, j);
      // The division leaves no remainder, as l is a multiple of each denominator: 1/2 and 2/3 have
      // scale 6 and become 3 and 4.
      rows.at(i, j) = q.get_num() * (l / q.get_den());
    }
  }
  return rows;
}

// Basic variables in the order they are eliminated: slacks first, whose columns are unit
// columns that cost nothing, then the others.
std::vector<int> elimination_order(const TStepTableau& t) {
  std::vector<int> order;
  const auto is_slack = [&](int v) { return v > t.vars && v <= t.vars + t.rows; };
  for (int r = 1; r <= t.rows; ++r) {
    if (is_slack(t.basis[r])) order.push_back(t.basis[r]);
  }
  for (int r = 1; r <= t.rows; ++r) {
    if (!is_slack(t.basis[r])) order.push_back(t.basis[r]);
  }
  return order;
}

}  // namespace

std::optional<TStepTableau> tableau_of_basis(const TExactProblem& p, const TStepTableau& lists,
                                             const TAuxiliaryColumn& x0) {
  TStepTableau t = starting_tableau(p);
  t.basis = lists.basis;
  t.free_vars = lists.free_vars;
  t.first_phase = lists.first_phase;
  const int m = t.rows;
  if (t.first_phase) {
    for (int i = 1; i <= m; ++i) t.at(i, t.x0()) = x0.column[i - 1];
    t.at(t.z_row(), t.x0()) = x0.cost;
    t.at(t.phase_row(), t.x0()) = 1;
  }
  const int last_row = t.first_phase ? t.phase_row() : t.z_row();
  const int last_col = t.first_phase ? t.x0() : t.b_col();
  IntegralRows rows = integral_rows(t, last_row, last_col);

  // Fraction-free Gauss-Jordan: after each step every entry is a minor of the integral rows,
  // so each division by the previous pivot is exact and the numbers never outgrow the minors.
  std::vector<int> pivot_row_of(t.x0() + 1, 0);
  std::vector<bool> used(m + 1, false);
  mpz_class previous = 1;
  for (int v : elimination_order(t)) {
    int p_row = 0;
    for (int i = 1; i <= m && p_row == 0; ++i) {
      // Exact numbers need no largest pivot, so the first unused row with a nonzero entry will do.
      // If there is none, the column depends on those eliminated before it and the basis is
      // singular.
      if (!used[i] && sgn(rows.at(i, v)) != 0) p_row = i;
    }
    if (p_row == 0) return std::nullopt;
    used[p_row] = true;
    pivot_row_of[v] = p_row;
    const mpz_class pivot = rows.at(p_row, v);
    for (int i = 1; i <= last_row; ++i) {
      if (i == p_row) continue;
      const mpz_class factor = rows.at(i, v);
      // Even with factor 0 the row must be scaled by pivot / previous, or later divisions would
      // not be exact; only when the two are equal does it stay as it is.
      if (sgn(factor) == 0 && pivot == previous) continue;
      for (int j = 1; j <= last_col; ++j) {
        mpz_class& e = rows.at(i, j);
        e *= pivot;
        if (sgn(factor) != 0) e -= factor * rows.at(p_row, j);
        // Rows 2 1 and 4 5: pivot 2 makes the second 0 6, then pivot 6 makes the first 6 0, as 2 *
        // 6 / 2 = 6. Each finished diagonal equals the last pivot.
        mpz_divexact(e.get_mpz_t(), e.get_mpz_t(), previous.get_mpz_t());
      }
    }
    previous = pivot;
  }
  for (int r = 1; r <= m; ++r) {
    const int p_row = pivot_row_of[t.basis[r]];
    const mpz_class& diagonal = rows.at(p_row, t.basis[r]);
    for (int j = 1; j <= last_col; ++j) {
      mpq_class& q = t.at(r, j);
      // The row's scale cancels in the quotient by its own diagonal. The constructor does not
      // reduce the fraction, and a negative pivot leaves a negative denominator, so canonicalize()
      // has to follow.
      q = mpq_class(rows.at(p_row, j), diagonal);
      q.canonicalize();
    }
  }
  for (int i = m + 1; i <= last_row; ++i) {
    // An objective row has no diagonal of its own: it carries its scale times the last pivot, so
    // scale 6 and pivot 5 give 30.
    const mpz_class denominator = previous * rows.scale[i];
    for (int j = 1; j <= last_col; ++j) {
      mpq_class& q = t.at(i, j);
      q = mpq_class(rows.at(i, j), denominator);
      q.canonicalize();
    }
  }
  return t;
}
